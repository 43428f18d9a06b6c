#pragma once
// Grouped key/value settings files: "[Group]" lines and "Key = Value" lines.
// An object reads its file when it is constructed; every write re-reads the file under an
// advisory lock, applies the change and replaces the file atomically, so two processes that
// write different keys both keep them and a crash leaves the old file or the new one.
// The path is a host path: callers put phone paths through Ezx::devicePath() first.

#include "numberrange.h"
#include <QList>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ezx {
class SettingsFile;
}

class ZConfig
{
public:
    // writable is kept for the platform's signature; every file can be written.
    explicit ZConfig(const QString &path, bool writable = true);
    ~ZConfig();

    ZConfig(const ZConfig &) = delete;
    ZConfig &operator=(const ZConfig &) = delete;

    QString path() const;
    // How many settings files this thread opened so far (each object made), so that a test can
    // see a clock tick open none.
    static quint64 opened();

    QString readEntry(
        const QString &group, const QString &key, const QString &def = QString()) const;
    int readNumEntry(const QString &group, const QString &key, int def = 0) const;
    // The number clamped to range; a value outside it is warned about once.
    int readNumEntry(const QString &group, const QString &key, int def, NumberRange range) const;
    QStringList readListEntry(const QString &group, const QString &key, QChar separator) const;

    // True when the file holds the value afterwards.
    bool writeEntry(const QString &group, const QString &key, const QString &value);
    bool writeEntry(const QString &group, const QString &key, int value);
    bool writeEntry(const QString &group, const QString &key, const char *value)
    {
        return writeEntry(group, key, QString::fromUtf8(value));
    }
    bool removeEntry(const QString &group, const QString &key);

    // Writes and removals gathered to reach the file as one change: commit() applies them in
    // order under one lock and one replacement of the file, so no reader and no crash ever
    // sees some of them without the others.
    class Batch
    {
    public:
        void writeEntry(const QString &group, const QString &key, const QString &value);
        void writeEntry(const QString &group, const QString &key, int value);
        void removeEntry(const QString &group, const QString &key);
        bool isEmpty() const { return m_changes.isEmpty(); }

    private:
        friend class ZConfig;
        struct Change
        {
            QString group;
            QString key;
            QString value;
            bool remove = false;
        };
        QList<Change> m_changes;
    };
    // True when the file holds every change afterwards. A name or value that cannot be stored
    // refuses the whole batch, and a failed write leaves the file as it was.
    bool commit(const Batch &batch);

    // The file as it stands under the write lock, for a change computed from it.
    class Current
    {
    public:
        QString readEntry(
            const QString &group, const QString &key, const QString &def = QString()) const;
        int readNumEntry(const QString &group, const QString &key, int def = 0) const;

    private:
        friend class ZConfig;
        explicit Current(const Ezx::SettingsFile &file)
            : m_file(file)
        {
        }
        const Ezx::SettingsFile &m_file;
    };
    // A change that depends on what the file holds (a count, the entries to shift): plan is
    // called under the lock with the file read again there and fills the batch, which is then
    // applied under the same lock, so no other writer's change can come in between. True when
    // the file holds the planned batch afterwards (an empty plan writes nothing).
    bool commit(const std::function<void(const Current &current, Batch &batch)> &plan);

    // Names of all groups, in file order.
    void getGroupsKeyList(QStringList &groups) const;
    // Keys of one group, in file order.
    QStringList keys(const QString &group) const;

private:
    static bool storable(const Batch &batch, const QString &path);
    static bool applyTo(Ezx::SettingsFile &file, const Batch &batch);

    struct Private;
    std::unique_ptr<Private> d;
};
