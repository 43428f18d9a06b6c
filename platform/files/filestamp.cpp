/*
 * Condenses one stat() into a comparable stamp and judges by the time since the last status change
 * whether that stamp can be relied on.
 */
#include "filestamp.h"

#include <QFile>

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
    FileStamp stamp;
    // Read before stat(), so a change in between makes the stamp look younger.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.seen = nanos(now);
    struct stat st;
    if (hostPath.isEmpty() || ::stat(QFile::encodeName(hostPath).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = nanos(st.st_mtim);
    stamp.changed = nanos(st.st_ctim);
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
