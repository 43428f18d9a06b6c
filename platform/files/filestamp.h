#pragma once
// A file's identity, size and times as one stat() gives them, to tell whether something read
// from the file can be used again. Settings files are replaced by every write, so a change is
// a new file or new times. A stamp younger than the file system's clock can tell two changes
// apart is not settled: what was read then is read again. While the file's watch
// (filewatch.h) reports no change, the last stamp is given again without a stat.

#include <QString>

#include <sys/types.h>

namespace Ezx {

struct FileStamp
{
    // The stamp of a host path; an absent or unreadable file gives a stamp that exists not.
    static FileStamp of(const QString &hostPath);

    bool exists = false;
    bool regular = false; // a regular file, not a folder or a device
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;
    qint64 seen = 0; // when the stamp was taken

    // The same version of the file (when it was seen aside).
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && regular == o.regular && device == o.device && inode == o.inode
            && size == o.size && modified == o.modified && changed == o.changed;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
    // Written anew since before: there now, and not the same version.
    bool isNewerThan(const FileStamp &before) const { return exists && *this != before; }
    // Old enough, when seen, that a later change shows as other times.
    bool settled() const;
};

} // namespace Ezx
