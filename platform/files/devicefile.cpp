/*
 * Opens, reads, appends to and replaces regular files while keeping writes under the device root.
 * Paths become bytes in nativeOf(), and an empty result stops every operation before a system call
 * sees it. Reading checks the type by name first and again on the open descriptor, then copies the
 * bytes up to the caller's limit. Both kinds of write go through writeTarget(), which resolves the
 * folder and leaves the last name unresolved. Replacing then clears old temporaries, fills a new
 * one and renames it. Failures travel in errno, so its value must survive any clean-up call made
 * before it is read.
 */
#include "devicefile.h"

#include "devicepath.h"
#include "filewatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcDevice)

namespace Ezx::DeviceFile {

namespace {

constexpr char TempMark[] = ".tmp-";
// replace() makes suffixes of this length and removeOrphans() matches names by it, so both must go
// on using the same value.
constexpr int TempRandomLength = 6;
// A writer that does not hold the file's lock leaves temporary files of others alone until
// they are this old: nobody takes that long to write a settings file.
constexpr int OrphanSeconds = 60;

// A NUL inside the path would end the C string early and make the system calls act on a shorter,
// different path, so such a path becomes empty, as an empty one does.
QByteArray nativeOf(const QString &hostPath)
{
    if (hostPath.isEmpty() || hostPath.contains(QChar(0)))
        return QByteArray();
    return QFile::encodeName(hostPath);
}

// O_NONBLOCK is wanted only for the open itself. The other flags are written back unchanged, so a
// descriptor opened with O_APPEND keeps appending.
void dropNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Keeps only descriptors of regular files; anything else is closed and reads as missing.
int keepRegular(int fd)
{
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close(), which may change errno itself.
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
        return -1;
    }
    dropNonBlocking(fd);
    return fd;
}

// A signal can interrupt open() before it finishes; that is no failure of the file, so the call is
// repeated. The mode matters only when flags contain O_CREAT.
int openRetrying(const QByteArray &native, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(native.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Whether path (canonical) is root or lies below it.
bool isWithin(const QString &path, const QString &root)
{
    // The slash added to root keeps siblings out: with root "/data/phone", "/data/phone/etc" is
    // within it but "/data/phone2" is not.
    return root == QLatin1String("/") || path == root || path.startsWith(root + QLatin1Char('/'));
}

// The canonical form of the nearest folder of dir that exists.
// The canonical path of the folder's nearest existing ancestor, the folder itself included
// (whole: it was the folder itself).
QString canonicalExisting(QString dir, bool *whole = nullptr)
{
    if (whole)
        *whole = true;
    // Climbs one folder at a time. If only /r/a exists, /r/a/b/c fails twice and the result is the
    // canonical /r/a with whole set to false. The top folder is its own parent, which ends the
    // loop.
    for (;;) {
        const QString canonical = QFileInfo(dir).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        if (whole)
            *whole = false;
        const QString parent = QFileInfo(dir).absolutePath();
        if (parent == dir)
            return QString();
        dir = parent;
    }
}

QByteArray tempPrefix(const QString &name)
{
    return QFile::encodeName(QLatin1Char('.') + name + QLatin1String(TempMark));
}

void removeOrphans(const QString &dir, const QString &name, bool all)
{
    DIR *folder = ::opendir(QFile::encodeName(dir).constData());
    if (!folder)
        return;
    const QByteArray prefix = tempPrefix(name);
    const time_t now = ::time(nullptr);
    const int dirFd = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        const size_t length = std::strlen(entry->d_name);
        // The exact length keeps other names out. For "a.cfg" the prefix ".a.cfg.tmp-" has 11
        // bytes, so only entries of 17 bytes are considered.
        if (length != size_t(prefix.size() + TempRandomLength)
            || std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0)
            continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        // With a modification time of 1000, a file is kept at 1060 and removed from 1061 on,
        // unless all is set.
        if (all || st.st_mtime + OrphanSeconds < now)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool isRegular(const QString &hostPath)
{
    const QByteArray native = nativeOf(hostPath);
    struct stat st;
    return !native.isEmpty() && FileWatch::stat(native, &st) && S_ISREG(st.st_mode);
}

int openForReading(const QString &hostPath, Links links)
{
    const QByteArray native = nativeOf(hostPath);
    const bool follow = links == Links::Follow;
    struct stat st;
    if (native.isEmpty() || !FileWatch::stat(native, &st, follow)) {
        // A path that runs through something other than a folder is reported like a missing file.
        if (native.isEmpty() || errno == ENOTDIR)
            errno = ENOENT;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
        return -1;
    }
    // Non-blocking in case something else took the file's place since.
    return keepRegular(openRetrying(
        native, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW)));
}

Status read(const QString &hostPath, QByteArray &data, qint64 limit, int *error, Links links)
{
    data.clear();
    const int fd = openForReading(hostPath, links);
    if (fd < 0) {
        if (error)
            *error = errno;
        return (errno == ENOENT || errno == EISDIR || errno == ENOTDIR) ? Status::Missing
                                                                        : Status::Failed;
    }
    struct stat st;
    // st_size is only a hint: files of the kernel report 0 and still have text.
    const qint64 hint = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    // The extra byte lets the end of the file show without growing the buffer: a 10-byte file gets
    // 11 bytes, the first read fills 10 and the next returns 0.
    data.resize(qBound<qint64>(0, hint, limit) + 1);
    qsizetype used = 0;
    Status status = Status::Ok;
    for (;;) {
        if (used == data.size()) {
            // The buffer never exceeds limit + 1 bytes, so filling that last byte proves the file
            // too long without reading the rest. Below that, the size doubles, which also serves
            // files whose size was given as 0.
            if (used > limit) {
                status = Status::Failed;
                errno = EFBIG;
                break;
            }
            data.resize(qMin<qint64>(qint64 { data.size() } * 2, limit + 1));
        }
        const ssize_t got = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            status = Status::Failed;
            break;
        }
        if (got == 0)
            break;
        used += got;
    }
    if (status == Status::Ok && used > limit) {
        status = Status::Failed;
        errno = EFBIG;
    }
    if (status != Status::Ok && error)
        *error = errno;
    ::close(fd);
    if (status == Status::Ok)
        data.truncate(used);
    else
        data.clear();
    return status;
}

QString writeTarget(const QString &hostPath, Folders folders)
{
    // Gives the early returns below a defined errno, since replace() turns it into its error text.
    errno = ENOENT;
    if (nativeOf(hostPath).isEmpty())
        return QString();
    const QFileInfo info(hostPath);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString dir = info.absolutePath();
    // Inside the device root, no folder on the way may lead out of it through a link.
    const bool inPhone = !phonePathOf(info.absoluteFilePath()).isEmpty();
    const QString root = inPhone ? QFileInfo(deviceRoot()).canonicalFilePath() : QString();
    if (inPhone && root.isEmpty()) {
        qCWarning(lcDevice) << "no device root for" << hostPath;
        return QString();
    }
    bool existed = false;
    const QString existing = inPhone ? canonicalExisting(dir, &existed) : QString();
    // Checked before mkpath(), so that no folder is created outside the root through a link. The
    // check is repeated below on the folder as it finally resolves.
    if (inPhone && !isWithin(existing, root)) {
        qCWarning(lcDevice) << "refused a write that leaves the phone:" << hostPath;
        errno = EACCES;
        return QString();
    }
    if (folders == Folders::Create && !existed && !QDir().mkpath(dir)) {
        qCWarning(lcDevice) << "cannot create folder" << dir << "for" << hostPath;
        return QString();
    }
    // A folder that was there is resolved already; one just made is resolved now.
    const QString canonicalDir = existed ? existing : QFileInfo(dir).canonicalFilePath();
    if (canonicalDir.isEmpty()) {
        errno = ENOENT;
        return QString();
    }
    if (inPhone && !isWithin(canonicalDir, root)) {
        qCWarning(lcDevice) << "refused a write that leaves the phone:" << hostPath;
        errno = EACCES;
        return QString();
    }
    return canonicalDir == QLatin1String("/") ? QLatin1Char('/') + name
                                              : canonicalDir + QLatin1Char('/') + name;
}

int openForAppending(const QString &hostPath)
{
    const QString target = writeTarget(hostPath);
    if (target.isEmpty()) {
        // Every refusal by writeTarget() is reported as EACCES here, a missing folder included.
        errno = EACCES;
        return -1;
    }
    const int fd = openRetrying(QFile::encodeName(target),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    return keepRegular(fd);
}

bool replace(const QString &hostPath, const QByteArray &data, bool callerHoldsLock, QString *error,
    Sync sync)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString target = writeTarget(hostPath);
    if (target.isEmpty())
        return fail(errorText(errno));
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    const QString name = info.fileName();
    // Passing callerHoldsLock as true removes even fresh temporaries, so a caller without the lock
    // would delete the file another writer is still filling.
    removeOrphans(dir, name, callerHoldsLock);

    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        QByteArray suffix(TempRandomLength, 'x');
        // sizeof counts the closing NUL, so 37 - 1 gives indexes 0 to 35 and the NUL is never
        // picked.
        for (char &c : suffix)
            c = Alphabet[QRandomGenerator::global()->bounded(int(sizeof(Alphabet) - 1))];
        temp = QFile::encodeName(dir + QLatin1Char('/')) + tempPrefix(name) + suffix;
        // O_EXCL makes an existing name fail with EEXIST, which leads to another random suffix;
        // other errors end the attempts at once.
        fd = openRetrying(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(errorText(errno));
    // The sync must come before the rename, or a power cut could leave the new name on a file
    // whose bytes never reached the disk.
    const bool written = writeAll(fd, data) && (sync == Sync::Cache || ::fdatasync(fd) == 0);
    // Kept now because close() and unlink() may overwrite errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        return fail(errorText(writeError));
    }
    // rename() replaces the last name itself, a link there included, never what it points to.
    if (::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        const int renameError = errno;
        ::unlink(temp.constData());
        return fail(errorText(renameError));
    }
    return true;
}

// write() may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
// remaining 6. Empty data succeeds without a call.
bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace Ezx::DeviceFile
