#include "filewatch.h"

#include <QAtomicInteger>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>

namespace Ezx::FileWatch {

namespace {

// Folders with more files than this are not a settings folder; the table starts again.
constexpr qsizetype MaxEntries = 4096;

// File systems whose files change without the kernel telling: kernel figures, and files that
// other machines may change.
bool reportsChanges(const QByteArray &folder)
{
    struct statfs fs;
    if (::statfs(folder.constData(), &fs) != 0)
        return false;
    switch (quint32(fs.f_type)) {
    case 0x9fa0: // proc
    case 0x62656572: // sysfs
    case 0x27e0eb: // cgroup
    case 0x63677270: // cgroup2
    case 0x64626720: // debugfs
    case 0x6969: // nfs
    case 0xff534d42: // cifs
    case 0xfe534d42: // smb2
    case 0x65735546: // fuse
        return false;
    default:
        return true;
    }
}

// A folder's own version (it was watched anew, or events were lost) and each of its names'.
struct Folder
{
    int wd = -1; // -1: not watchable
    quint64 version = 0;
    QHash<QString, quint64> names;

    quint64 versionOf(const QString &name) const { return qMax(version, names.value(name)); }
};

struct File
{
    QString folder;
    QString name;
    quint64 checkedAt = 0; // the file's version when the path was found to be no link
    bool plain = false;
};

QAtomicInteger<quint64> stats;

struct Watch
{
    QMutex mutex;
    int fd = -2; // -2: not opened yet, -1: no inotify
    quint64 counter = 0;
    QHash<QString, Folder> folders;
    QHash<int, QString> byDescriptor;
    QHash<QString, File> files;

    void open()
    {
        fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0)
            fd = -1;
    }

    // Everything the kernel reported since the last question.
    void drain()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && errno == EINTR)
                    continue;
                return;
            }
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event)) + event->len;
                if (event->mask & IN_Q_OVERFLOW) {
                    // Lost events: every folder may have changed.
                    for (Folder &folder : folders)
                        folder.version = ++counter;
                    continue;
                }
                const auto name = byDescriptor.constFind(event->wd);
                if (name == byDescriptor.constEnd())
                    continue;
                if (event->mask & IN_IGNORED) {
                    // The folder went: the next question watches it anew.
                    folders.remove(*name);
                    byDescriptor.erase(name);
                    continue;
                }
                Folder &folder = folders[*name];
                if (event->len > 0 && event->name[0] != 0) {
                    bump(folder, QFile::decodeName(event->name));
                } else {
                    folder.version = ++counter;
                }
            }
        }
    }

    // A name whose change is known: the next question about it looks again.
    void bump(Folder &folder, const QString &name)
    {
        if (folder.names.size() >= MaxEntries) {
            folder.names.clear();
            folder.version = ++counter;
        } else {
            folder.names.insert(name, ++counter);
        }
    }

    Folder &folder(const QString &path)
    {
        auto found = folders.find(path);
        if (found != folders.end())
            return *found;
        if (folders.size() >= MaxEntries) {
            for (auto it = byDescriptor.constBegin(); it != byDescriptor.constEnd(); ++it)
                ::inotify_rm_watch(fd, it.key());
            folders.clear();
            byDescriptor.clear();
            files.clear();
        }
        Folder folder;
        const QByteArray native = QFile::encodeName(path);
        if (reportsChanges(native)) {
            constexpr uint32_t Changes = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM
                | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
            folder.wd = ::inotify_add_watch(fd, native.constData(), Changes | IN_ONLYDIR);
        }
        if (folder.wd >= 0) {
            // Two paths of one folder share a descriptor; each keeps its own version.
            const auto other = byDescriptor.constFind(folder.wd);
            if (other != byDescriptor.constEnd() && *other != path) {
                folder.wd = -1;
            } else {
                byDescriptor.insert(folder.wd, path);
                folder.version = ++counter;
            }
        }
        return *folders.insert(path, folder);
    }
};

// One name for each folder: "a//b/" is "a/b".
QString tidyFolder(QString folder)
{
    while (folder.contains(QLatin1String("//")))
        folder.replace(QLatin1String("//"), QLatin1String("/"));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    return folder;
}

Watch &watch()
{
    static Watch w;
    return w;
}

} // namespace

quint64 version(const QString &hostPath)
{
    const qsizetype slash = hostPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == hostPath.size() - 1)
        return 0;
    Watch &w = watch();
    QMutexLocker lock(&w.mutex);
    if (w.fd == -2)
        w.open();
    if (w.fd < 0)
        return 0;
    w.drain();
    auto file = w.files.find(hostPath);
    if (file == w.files.end()) {
        if (w.files.size() >= MaxEntries)
            w.files.clear();
        file = w.files.insert(
            hostPath, { tidyFolder(hostPath.left(slash)), hostPath.mid(slash + 1), 0, false });
    }
    const Folder &folder = w.folder(file->folder);
    if (folder.wd < 0)
        return 0;
    const quint64 now = folder.versionOf(file->name);
    // A link's target may change in a folder nobody watches: links have no version. Looked
    // at again after each change, since the name may become a link.
    if (file->checkedAt != now) {
        struct stat st;
        const bool link = stat(hostPath, &st, false) && S_ISLNK(st.st_mode);
        file->plain = !link;
        file->checkedAt = now;
    }
    return file->plain ? now : 0;
}

void noteChange(const QString &hostPath)
{
    Watch &w = watch();
    QMutexLocker lock(&w.mutex);
    const QString path = tidyFolder(hostPath);
    // The path as a folder: every file of it.
    const auto asFolder = w.folders.find(path);
    if (asFolder != w.folders.end())
        asFolder->version = ++w.counter;
    // The path as a file of its folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == path.size() - 1)
        return;
    const auto parent = w.folders.find(slash == 0 ? QStringLiteral("/") : path.left(slash));
    if (parent != w.folders.end())
        w.bump(*parent, path.mid(slash + 1));
}

bool stat(const QString &hostPath, struct stat *st, bool followLinks)
{
    return stat(QFile::encodeName(hostPath), st, followLinks);
}

bool stat(const QByteArray &nativePath, struct stat *st, bool followLinks)
{
    stats.fetchAndAddRelaxed(1);
    const char *path = nativePath.constData();
    return (followLinks ? ::stat(path, st) : ::lstat(path, st)) == 0;
}

quint64 statsMade()
{
    return stats.loadRelaxed();
}

} // namespace Ezx::FileWatch
