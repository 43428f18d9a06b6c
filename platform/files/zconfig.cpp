#include "zconfig.h"

#include "devicefile.h"
#include "filewatch.h"
#include "settingsfile.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcConfig, "ezx.config", QtInfoMsg)

using Ezx::SettingsFile;

namespace {

using FilePtr = std::shared_ptr<const SettingsFile>;

// A writer waits this long for another one to finish before giving up.
constexpr auto LockTimeout = std::chrono::seconds(10);

// File systems stamp a change with a coarse clock, so a file rewritten in place within one tick
// keeps size and times. A cached version is trusted only once it was seen this long after its
// last change; before that each reader compares the file's bytes.
constexpr qint64 SettleNanos = 50'000'000;
constexpr qint64 CoarseSettleNanos = 2'500'000'000; // file systems with whole-second times

// Bound of the parsed-file cache, in KiB of file text.
constexpr int CacheCostKiB = 4096;

qint64 nanos(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nowNanos()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return nanos(t);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// One version of a file: a rename brings a new inode, a change in place new times or size.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    qint64 changed = 0;

    static Stamp of(const struct stat &st)
    {
        return { st.st_dev, st.st_ino, st.st_size, nanos(st.st_mtim), nanos(st.st_ctim) };
    }
    bool operator==(const Stamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified == o.modified
            && changed == o.changed;
    }
    bool operator!=(const Stamp &o) const { return !(*this == o); }
    bool settledAt(qint64 seen) const
    {
        const bool wholeSeconds = changed % 1'000'000'000 == 0;
        return seen - changed > (wholeSeconds ? CoarseSettleNanos : SettleNanos);
    }
};

struct CacheEntry
{
    Stamp stamp;
    FilePtr file;
    bool settled = false;
    quint64 version = 0; // the file's watch when it was read; 0: none
};

struct ParsedFileCache
{
    QMutex mutex;
    QCache<QString, CacheEntry> entries { CacheCostKiB };
};

Q_GLOBAL_STATIC(ParsedFileCache, parsedFiles)

FilePtr emptyFile()
{
    static const FilePtr empty = std::make_shared<const SettingsFile>();
    return empty;
}

void remember(
    const QString &path, const Stamp &stamp, const FilePtr &file, bool settled, quint64 version = 0)
{
    const int cost = 1 + int(qMin<qint64>(stamp.size / 1024, CacheCostKiB + 1));
    QMutexLocker lock(&parsedFiles->mutex);
    // QCache owns the entry; one larger than the whole cache is dropped at once.
    parsedFiles->entries.insert(path, new CacheEntry { stamp, file, settled, version }, cost);
}

void forget(const QString &path)
{
    QMutexLocker lock(&parsedFiles->mutex);
    parsedFiles->entries.remove(path);
}

using Ezx::DeviceFile::Status;

// No settings file is near this size; a larger one is not read (and so never rewritten).
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

struct FileRead
{
    QByteArray data;
    Stamp stamp;
    bool stable = false; // nothing changed the file while it was read
    int error = 0;
};

Status readFile(const QString &path, FileRead &read,
    Ezx::DeviceFile::Links links = Ezx::DeviceFile::Links::Follow)
{
    struct stat before;
    const bool statted = Ezx::FileWatch::stat(path, &before);
    const Status status = Ezx::DeviceFile::read(path, read.data, MaxFileSize, &read.error, links);
    struct stat after;
    if (status == Status::Ok && statted && Ezx::FileWatch::stat(path, &after)) {
        read.stamp = Stamp::of(after);
        read.stable = Stamp::of(before) == read.stamp && after.st_size == read.data.size();
    }
    return status;
}

// The parsed file at path, from the cache when the file has not changed since.
FilePtr load(const QString &path, bool warn = true)
{
    if (path.isEmpty())
        return emptyFile();
    // What was read while the file's watch stood where it stands now is the file, however
    // fresh: any change since would have moved the watch.
    const quint64 version = Ezx::FileWatch::version(path);
    if (version != 0) {
        QMutexLocker lock(&parsedFiles->mutex);
        const CacheEntry *entry = parsedFiles->entries.object(path);
        if (entry && entry->version == version)
            return entry->file;
    }
    struct stat st;
    if (!Ezx::FileWatch::stat(path, &st)) {
        if (warn && errno != ENOENT && errno != ENOTDIR)
            qCWarning(lcConfig) << "cannot read" << path << errorText(errno);
        return emptyFile();
    }

    FilePtr unsettled; // a cached version whose stamp matches but is too fresh to trust
    {
        QMutexLocker lock(&parsedFiles->mutex);
        if (CacheEntry *entry = parsedFiles->entries.object(path)) {
            if (entry->stamp == Stamp::of(st)) {
                if (entry->settled) {
                    entry->version = version;
                    return entry->file;
                }
                unsettled = entry->file;
            }
        }
    }

    const qint64 seen = nowNanos();
    FileRead read;
    switch (readFile(path, read)) {
    case Status::Missing:
        return emptyFile();
    case Status::Failed:
        if (warn)
            qCWarning(lcConfig) << "cannot read" << path << errorText(read.error);
        return emptyFile();
    case Status::Ok:
        break;
    }
    FilePtr file;
    if (unsettled && unsettled->data() == read.data)
        file = unsettled;
    else
        file = std::make_shared<const SettingsFile>(SettingsFile::parse(read.data));
    // Kernel files (size 0) and files that changed while being read are not kept.
    if (read.stable && read.stamp.size > 0)
        remember(path, read.stamp, file, read.stamp.settledAt(seen), version);
    return file;
}

// An exclusive flock on a lock file beside the settings file: the settings file itself is
// replaced by every write, so a lock on it would not hold across writers.
class WriteLock
{
public:
    explicit WriteLock(const QString &lockPath)
    {
        const QByteArray native = QFile::encodeName(lockPath);
        // A link or a FIFO planted in the lock file's place is neither followed nor waited on.
        constexpr int Flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | Flags, 0666);
        if (m_fd < 0 && errno != ELOOP)
            m_fd = ::open(native.constData(), O_RDONLY | Flags);
        struct stat st;
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
            errno = EINVAL;
        }
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + LockTimeout;
        auto pause = std::chrono::microseconds(100);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                m_error = errno == EWOULDBLOCK ? ETIMEDOUT : errno;
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = qMin(pause * 2, std::chrono::microseconds(5000));
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool locked() const { return m_locked; }
    int error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_locked = false;
    int m_error = 0;
};

// Re-reads the file under the lock, applies change and replaces the file when change reports
// a difference. Returns the file as it stands afterwards, or nullptr when it could not be
// written (the file on disk is then unchanged).
FilePtr update(const QString &path, const std::function<bool(SettingsFile &)> &change)
{
    // The last name is replaced, never followed: a link there counts as no file.
    const QString target = Ezx::DeviceFile::writeTarget(path, Ezx::DeviceFile::Folders::Create);
    if (target.isEmpty())
        return nullptr;
    const QFileInfo targetInfo(target);
    const QString dir = targetInfo.absolutePath();
    const WriteLock lock(
        dir + QLatin1String("/.") + targetInfo.fileName() + QLatin1String(".lock"));
    if (!lock.locked()) {
        qCWarning(lcConfig) << "cannot lock" << path << errorText(lock.error());
        return nullptr;
    }

    FileRead read;
    const Status result = readFile(target, read, Ezx::DeviceFile::Links::NoFollow);
    if (result == Status::Failed) {
        // Writing now would drop whatever the file holds.
        qCWarning(lcConfig) << "cannot read" << path << errorText(read.error) << "- not written";
        return nullptr;
    }
    SettingsFile file = result == Status::Missing ? SettingsFile() : SettingsFile::parse(read.data);
    if (!change(file))
        return std::make_shared<const SettingsFile>(std::move(file));

    const QByteArray bytes = file.serialize();
    QString error;
    if (!Ezx::DeviceFile::replace(target, bytes, true, &error)) {
        qCWarning(lcConfig) << "cannot write" << path << error;
        return nullptr;
    }
    auto written = std::make_shared<const SettingsFile>(SettingsFile::parse(bytes));
    struct stat st;
    if (Ezx::FileWatch::stat(path, &st))
        remember(path, Stamp::of(st), written, false);
    else
        forget(path);
    return written;
}

} // namespace

struct ZConfig::Private
{
    QString path;
    FilePtr file;

    bool apply(const std::function<bool(SettingsFile &)> &change)
    {
        FilePtr now = update(path, change);
        if (!now)
            return false;
        file = std::move(now);
        return true;
    }
};

namespace {
thread_local quint64 openedFiles = 0;
} // namespace

ZConfig::ZConfig(const QString &path, bool writable)
    : d(std::make_unique<Private>())
{
    Q_UNUSED(writable);
    ++openedFiles;
    d->path = path;
    d->file = load(path);
}

ZConfig::~ZConfig() = default;

QString ZConfig::path() const
{
    return d->path;
}

quint64 ZConfig::opened()
{
    return openedFiles;
}

QString ZConfig::readEntry(const QString &group, const QString &key, const QString &def) const
{
    const std::optional<QString> value = d->file->value(group, key);
    return value ? *value : def;
}

int ZConfig::readNumEntry(const QString &group, const QString &key, int def) const
{
    const std::optional<QString> value = d->file->value(group, key);
    if (!value)
        return def;
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? number : def;
}

int ZConfig::readNumEntry(
    const QString &group, const QString &key, int def, NumberRange range) const
{
    const int number = readNumEntry(group, key, def);
    const int clamped = qBound(range.min, number, range.max);
    if (clamped != number) {
        // Once per file, key and value: layouts and clocks read the same keys again and again.
        static QMutex mutex;
        static QSet<QString> warned;
        const QString what = d->path + QLatin1Char('\n') + group + QLatin1Char('\n') + key
            + QLatin1Char('\n') + QString::number(number);
        QMutexLocker lock(&mutex);
        if (warned.size() < 1024 && !warned.contains(what)) {
            warned.insert(what);
            qCWarning(lcConfig).noquote()
                << QStringLiteral("%1: [%2] %3 = %4 is out of range, %5 is used")
                       .arg(d->path, group, key)
                       .arg(number)
                       .arg(clamped);
        }
    }
    return clamped;
}

QStringList ZConfig::readListEntry(const QString &group, const QString &key, QChar separator) const
{
    const std::optional<QString> value = d->file->value(group, key);
    if (!value)
        return {};
    // Empty parts are dropped, so "a;b;" and "" give no empty items.
    return value->split(separator, Qt::SkipEmptyParts);
}

bool ZConfig::writeEntry(const QString &group, const QString &key, const QString &value)
{
    // Values read back trimmed; store them so, and the write reads back as it was made.
    const QString stored = SettingsFile::trimmed(value);
    if (!SettingsFile::isValidGroup(group) || !SettingsFile::isValidKey(key)
        || !SettingsFile::isValidValue(stored)) {
        qCWarning(lcConfig) << "cannot store" << group << key << "in" << d->path
                            << "- names and values must fit on one line";
        return false;
    }
    // Already there: nothing to write, no lock to take. A failed read is told by the write.
    FilePtr current = load(d->path, false);
    if (const std::optional<QString> there = current->value(group, key); there == stored) {
        d->file = std::move(current);
        return true;
    }
    return d->apply([&](SettingsFile &file) { return file.setValue(group, key, stored); });
}

bool ZConfig::writeEntry(const QString &group, const QString &key, int value)
{
    return writeEntry(group, key, QString::number(value));
}

bool ZConfig::removeEntry(const QString &group, const QString &key)
{
    // A key that is not there needs no write, and no lock file or folder is made for it.
    FilePtr current = load(d->path, false);
    if (!current->value(group, key)) {
        d->file = std::move(current);
        return true;
    }
    return d->apply([&](SettingsFile &file) { return file.removeValue(group, key); });
}

void ZConfig::Batch::writeEntry(const QString &group, const QString &key, const QString &value)
{
    m_changes.append({ group, key, SettingsFile::trimmed(value), false });
}

void ZConfig::Batch::writeEntry(const QString &group, const QString &key, int value)
{
    writeEntry(group, key, QString::number(value));
}

void ZConfig::Batch::removeEntry(const QString &group, const QString &key)
{
    m_changes.append({ group, key, QString(), true });
}

bool ZConfig::storable(const Batch &batch, const QString &path)
{
    for (const Batch::Change &change : batch.m_changes) {
        if (!SettingsFile::isValidGroup(change.group) || !SettingsFile::isValidKey(change.key)
            || (!change.remove && !SettingsFile::isValidValue(change.value))) {
            qCWarning(lcConfig) << "cannot store" << change.group << change.key << "in" << path
                                << "- names and values must fit on one line;"
                                << "nothing of the batch is written";
            return false;
        }
    }
    return true;
}

bool ZConfig::applyTo(SettingsFile &file, const Batch &batch)
{
    bool changed = false;
    for (const Batch::Change &change : batch.m_changes) {
        changed |= change.remove ? file.removeValue(change.group, change.key)
                                 : file.setValue(change.group, change.key, change.value);
    }
    return changed;
}

bool ZConfig::commit(const Batch &batch)
{
    if (!storable(batch, d->path))
        return false;
    if (batch.isEmpty())
        return true;
    return d->apply([&](SettingsFile &file) { return applyTo(file, batch); });
}

bool ZConfig::commit(const std::function<void(const Current &current, Batch &batch)> &plan)
{
    bool refused = false;
    const bool written = d->apply([&](SettingsFile &file) {
        Batch batch;
        plan(Current(file), batch);
        if (batch.isEmpty())
            return false;
        if (!storable(batch, d->path)) {
            refused = true;
            return false;
        }
        return applyTo(file, batch);
    });
    return written && !refused;
}

QString ZConfig::Current::readEntry(
    const QString &group, const QString &key, const QString &def) const
{
    const std::optional<QString> value = m_file.value(group, key);
    return value ? *value : def;
}

int ZConfig::Current::readNumEntry(const QString &group, const QString &key, int def) const
{
    const std::optional<QString> value = m_file.value(group, key);
    if (!value)
        return def;
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? number : def;
}

void ZConfig::getGroupsKeyList(QStringList &groups) const
{
    groups = d->file->groups();
}

QStringList ZConfig::keys(const QString &group) const
{
    return d->file->keys(group);
}
