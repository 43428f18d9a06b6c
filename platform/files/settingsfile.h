#pragma once
// One parsed settings file: ordered groups of ordered "Key = Value" lines.
// Lines that are not entries (comments, blank lines, garbage) are kept as they were, and so are
// the bytes of every line that is not changed, so rewriting a file loses nothing of it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Ezx {

class SettingsFile
{
public:
    SettingsFile();

    // Reads what can be read; never fails.
    static SettingsFile parse(const QByteArray &data);
    QByteArray serialize() const;

    // The bytes the file was parsed from.
    const QByteArray &data() const { return m_data; }

    // The stored value, or nullptr when the group or key is missing. Group "" holds the
    // entries before the first group header.
    const QString *value(const QString &group, const QString &key) const;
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
    struct Line
    {
        qsizetype start = -1; // offset in m_data; -1 for a line written by setValue()
        qsizetype length = 0;
        QString key;          // empty for a line that is not an entry
        QString value;
    };
    struct Group
    {
        QString name;
        qsizetype headerStart = -1; // -1 for the unnamed first group and for new groups
        qsizetype headerLength = 0;
        QList<Line> lines;
        QHash<QString, qsizetype> index; // key -> its last line: a repeated key, last one wins
        void reindex();
    };

    Group &groupFor(const QString &name);
    void appendLine(QByteArray &out, qsizetype start, qsizetype length) const;

    QByteArray m_data;
    QList<Group> m_groups; // m_groups[0] is the unnamed group before the first header
    QHash<QString, qsizetype> m_groupIndex;
    QByteArray m_lineEnd = "\n"; // the file's own line end, for the lines we write
};

} // namespace Ezx
