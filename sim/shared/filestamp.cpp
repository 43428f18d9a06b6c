/*
 * Takes a file's identity from one stat() call; when that call fails, the stamp keeps its
 * defaults, with exists false.
 */
#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace Sim {

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        stamp.exists = true;
        stamp.inode = quint64(st.st_ino);
        stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return stamp;
}

} // namespace Sim
