#include "filestamp.h"

#include "filewatch.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>

#include <ctime>

namespace Ezx {

namespace {

constexpr qint64 SettleNanos = 50'000'000;
constexpr qint64 CoarseSettleNanos = 2'500'000'000; // file systems with whole-second times

qint64 nanos(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

FileStamp FileStamp::of(const QString &hostPath)
{
    // The last stamp of each path, kept while the file's watch says nothing changed.
    struct Kept
    {
        quint64 version;
        FileStamp stamp;
    };
    thread_local QHash<QString, Kept> kept;
    FileStamp stamp;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.seen = nanos(now);
    if (hostPath.isEmpty())
        return stamp;
    // Asked before the stat: a change after it shows as another version next time.
    const quint64 version = FileWatch::version(hostPath);
    if (version != 0) {
        const auto known = kept.constFind(hostPath);
        if (known != kept.constEnd() && known->version == version) {
            FileStamp same = known->stamp;
            same.seen = stamp.seen;
            return same;
        }
    }
    struct stat st;
    if (FileWatch::stat(hostPath, &st)) {
        stamp.exists = true;
        stamp.regular = S_ISREG(st.st_mode);
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modified = nanos(st.st_mtim);
        stamp.changed = nanos(st.st_ctim);
    }
    if (version != 0) {
        if (kept.size() >= 1024)
            kept.clear();
        kept.insert(hostPath, { version, stamp });
    }
    return stamp;
}

bool FileStamp::settled() const
{
    if (!exists)
        return true;
    // A change at exactly 5 s seen at 7.4 s is not settled; seen at 7.6 s it is.
    const bool wholeSeconds = changed % 1'000'000'000 == 0;
    return seen - changed > (wholeSeconds ? CoarseSettleNanos : SettleNanos);
}

} // namespace Ezx
