#pragma once
// One parsed settings file: ordered groups of ordered "Key = Value" lines.
// Lines that are not entries (comments, blank lines, garbage) are kept as they were, and so are
// the bytes of every line that is not changed, so rewriting a file loses nothing of it.
// Names and values are kept as byte ranges of the file's text and decoded when asked for, so a
// parsed file takes a small multiple of its size, however many groups it holds.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Ezx {

class SettingsFile
{
public:
    SettingsFile();

    // Reads what can be read; never fails. A leading UTF-8 byte-order mark is skipped, and
    // written again by serialize().
    static SettingsFile parse(const QByteArray &data);
    QByteArray serialize() const;

    // The bytes the file was parsed from.
    const QByteArray &data() const { return m_text; }

    // The stored value, or nothing when the group or key is missing. Group "" holds the
    // entries before the first group header.
    std::optional<QString> value(const QString &group, const QString &key) const;
    // Named groups in file order.
    QStringList groups() const;
    QStringList keys(const QString &group) const;

    // Whether a name or value can be stored so that it reads back the same.
    static bool isValidGroup(const QString &group);
    static bool isValidKey(const QString &key);
    static bool isValidValue(const QString &value);
    // Text without the blanks that reading strips from names and values.
    static QString trimmed(const QString &text);

    // Both return true when the file changed.
    bool setValue(const QString &group, const QString &key, const QString &value);
    bool removeValue(const QString &group, const QString &key);

private:
    // A byte range: begin >= 0 in m_text, begin < 0 at ~begin in m_added.
    struct Span
    {
        qint32 begin = 0;
        qint32 size = 0;
    };
    struct Line
    {
        Span text; // the line without its "\n"; in m_added for a line written by setValue()
        Span key; // empty for a line that is not an entry
        Span value;
        qint32 group = 0;
        qint32 next = -1; // the group's next line
    };
    struct Group
    {
        Span name;
        qint32 header = -1; // line of the "[name]" header; -1 for group 0 and for new groups
        qint32 first = -1;
        qint32 last = -1;
    };
    // Open addressing over indexes into m_groups or m_lines; -1 marks a free slot.
    using Slots = QList<qint32>;

    QByteArrayView bytes(Span span) const;
    Span add(const QByteArray &text);
    qint32 findGroup(QByteArrayView name) const;
    qint32 findEntry(qint32 group, QByteArrayView key) const;
    qint32 groupFor(const QString &name);
    void indexGroup(qint32 group);
    void indexEntry(qint32 line);
    void rebuildIndex();
    void appendToGroup(qint32 group, qint32 line);

    QByteArray m_text;
    QByteArray m_added; // names and lines made by setValue(), and lines cleaned of NUL bytes
    QList<Line> m_lines;
    QList<Group> m_groups; // m_groups[0] is the unnamed group before the first header
    Slots m_groupSlots;
    Slots m_entrySlots;
    qsizetype m_entryCount = 0;
    bool m_byteOrderMark = false;
    QByteArray m_lineEnd = "\n"; // the file's own line end, for the lines we write
};

} // namespace Ezx
