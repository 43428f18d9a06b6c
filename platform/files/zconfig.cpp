#include "zconfig.h"

#include "settingsfile.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSaveFile>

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
        return {st.st_dev, st.st_ino, st.st_size, nanos(st.st_mtim), nanos(st.st_ctim)};
    }
    bool operator==(const Stamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size
            && modified == o.modified && changed == o.changed;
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
};

struct ParsedFileCache
{
    QMutex mutex;
    QCache<QString, CacheEntry> entries{CacheCostKiB};
};

Q_GLOBAL_STATIC(ParsedFileCache, parsedFiles)

FilePtr emptyFile()
{
    static const FilePtr empty = std::make_shared<const SettingsFile>();
    return empty;
}

void remember(const QString &path, const Stamp &stamp, const FilePtr &file, bool settled)
{
    const int cost = 1 + int(qMin<qint64>(stamp.size / 1024, CacheCostKiB + 1));
    QMutexLocker lock(&parsedFiles->mutex);
    // QCache owns the entry; one larger than the whole cache is dropped at once.
    parsedFiles->entries.insert(path, new CacheEntry{stamp, file, settled}, cost);
}

void forget(const QString &path)
{
    QMutexLocker lock(&parsedFiles->mutex);
    parsedFiles->entries.remove(path);
}

enum class ReadResult { Ok, Missing, Failed };

struct FileRead
{
    QByteArray data;
    Stamp stamp;
    bool stable = false; // nothing changed the file while it was read
    int error = 0;
};

ReadResult readFile(const QByteArray &nativePath, FileRead &read)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        read.error = errno;
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat before;
    struct stat after;
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &before) != 0) {
        read.error = errno;
        result = ReadResult::Failed;
    } else if (!S_ISREG(before.st_mode)) {
        read.error = EISDIR;
        result = ReadResult::Failed;
    } else {
        // st_size is only a hint: files of the kernel report 0 and still have text.
        read.data.resize(qMax<qint64>(before.st_size, 0) + 1);
        qsizetype used = 0;
        for (;;) {
            if (used == read.data.size())
                read.data.resize(read.data.size() * 2);
            const ssize_t got =
                ::read(fd, read.data.data() + used, size_t(read.data.size() - used));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                read.error = errno;
                result = ReadResult::Failed;
                break;
            }
            if (got == 0)
                break;
            used += got;
        }
        read.data.truncate(used);
        if (result == ReadResult::Ok && ::fstat(fd, &after) == 0) {
            read.stamp = Stamp::of(after);
            read.stable = Stamp::of(before) == read.stamp && after.st_size == used;
        }
    }
    ::close(fd);
    return result;
}

// The parsed file at path, from the cache when the file has not changed since.
FilePtr load(const QString &path, bool warn = true)
{
    if (path.isEmpty())
        return emptyFile();
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        if (warn && errno != ENOENT && errno != ENOTDIR)
            qCWarning(lcConfig) << "cannot read" << path << errorText(errno);
        return emptyFile();
    }

    FilePtr unsettled; // a cached version whose stamp matches but is too fresh to trust
    {
        QMutexLocker lock(&parsedFiles->mutex);
        if (const CacheEntry *entry = parsedFiles->entries.object(path)) {
            if (entry->stamp == Stamp::of(st)) {
                if (entry->settled)
                    return entry->file;
                unsettled = entry->file;
            }
        }
    }

    const qint64 seen = nowNanos();
    FileRead read;
    switch (readFile(native, read)) {
    case ReadResult::Missing:
        return emptyFile();
    case ReadResult::Failed:
        if (warn)
            qCWarning(lcConfig) << "cannot read" << path << errorText(read.error);
        return emptyFile();
    case ReadResult::Ok:
        break;
    }
    FilePtr file;
    if (unsettled && unsettled->data() == read.data)
        file = unsettled;
    else
        file = std::make_shared<const SettingsFile>(SettingsFile::parse(read.data));
    // Kernel files (size 0) and files that changed while being read are not kept.
    if (read.stable && read.stamp.size > 0)
        remember(path, read.stamp, file, read.stamp.settledAt(seen));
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
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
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
    if (path.isEmpty())
        return nullptr;
    const QFileInfo info(path);
    // Through a symbolic link, lock and replace the file it points to.
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    const QString dir = targetInfo.absolutePath();
    if (!QDir().mkpath(dir)) {
        qCWarning(lcConfig) << "cannot create folder" << dir << "for" << path;
        return nullptr;
    }
    const WriteLock lock(dir + QLatin1String("/.") + targetInfo.fileName()
                         + QLatin1String(".lock"));
    if (!lock.locked()) {
        qCWarning(lcConfig) << "cannot lock" << path << errorText(lock.error());
        return nullptr;
    }

    FileRead read;
    const ReadResult result = readFile(QFile::encodeName(target), read);
    if (result == ReadResult::Failed) {
        // Writing now would drop whatever the file holds.
        qCWarning(lcConfig) << "cannot read" << path << errorText(read.error) << "- not written";
        return nullptr;
    }
    SettingsFile file =
        result == ReadResult::Missing ? SettingsFile() : SettingsFile::parse(read.data);
    if (!change(file))
        return std::make_shared<const SettingsFile>(std::move(file));

    const QByteArray bytes = file.serialize();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        qCWarning(lcConfig) << "cannot write" << path << out.errorString();
        return nullptr;
    }
    auto written = std::make_shared<const SettingsFile>(SettingsFile::parse(bytes));
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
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

ZConfig::ZConfig(const QString &path, bool writable) : d(std::make_unique<Private>())
{
    Q_UNUSED(writable);
    d->path = path;
    d->file = load(path);
}

ZConfig::~ZConfig() = default;

QString ZConfig::path() const
{
    return d->path;
}

QString ZConfig::readEntry(const QString &group, const QString &key, const QString &def) const
{
    const QString *value = d->file->value(group, key);
    return value ? *value : def;
}

int ZConfig::readNumEntry(const QString &group, const QString &key, int def) const
{
    const QString *value = d->file->value(group, key);
    if (!value)
        return def;
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? number : def;
}

QStringList ZConfig::readListEntry(const QString &group, const QString &key, QChar separator) const
{
    const QString *value = d->file->value(group, key);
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
    if (const QString *there = current->value(group, key); there && *there == stored) {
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

bool ZConfig::commit(const Batch &batch)
{
    for (const Batch::Change &change : batch.m_changes) {
        if (!SettingsFile::isValidGroup(change.group) || !SettingsFile::isValidKey(change.key)
            || (!change.remove && !SettingsFile::isValidValue(change.value))) {
            qCWarning(lcConfig) << "cannot store" << change.group << change.key << "in" << d->path
                                << "- names and values must fit on one line;"
                                << "nothing of the batch is written";
            return false;
        }
    }
    if (batch.isEmpty())
        return true;
    return d->apply([&](SettingsFile &file) {
        bool changed = false;
        for (const Batch::Change &change : batch.m_changes) {
            changed |= change.remove ? file.removeValue(change.group, change.key)
                                     : file.setValue(change.group, change.key, change.value);
        }
        return changed;
    });
}

void ZConfig::getGroupsKeyList(QStringList &groups) const
{
    groups = d->file->groups();
}

QStringList ZConfig::keys(const QString &group) const
{
    return d->file->keys(group);
}
