#pragma once
// What tells a file written anew from the one that was there before. The idle screen writes a
// screenshot whole and renames it into place, so a new inode (or time) means a complete file.

#include <QString>

namespace Sim {

struct FileStamp
{
    bool exists = false;
    quint64 inode = 0;
    qint64 modifiedNs = 0;

    static FileStamp of(const QString &path);
    // Written anew since before: there now, and not the same file.
    bool isNewerThan(const FileStamp &before) const { return exists && !(*this == before); }
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && inode == o.inode && modifiedNs == o.modifiedNs;
    }
};

} // namespace Sim
