#pragma once
// Opening files of the phone safely. Something else in place of a file (a FIFO, a device, a
// socket, a folder) is never opened in a way that can block and counts as missing. Writes to a
// path inside the device root never leave it through a symbolic link: the last name is replaced
// or opened without following a link, and its folder must resolve inside the root. Reads may
// follow the phone's own links. All paths are host paths (see devicePath()).

#include <QByteArray>
#include <QString>

namespace Ezx::DeviceFile {

enum class Status { Ok, Missing, Failed };
// Whether a symbolic link on the last name is followed; NoFollow treats it as not a file.
enum class Links { Follow, NoFollow };

// A regular file (after links) at hostPath.
bool isRegular(const QString &hostPath);

// Opens a regular file read-only; -1 with errno set otherwise (ENOENT when missing or not a
// regular file).
int openForReading(const QString &hostPath, Links links = Links::Follow);

// The whole file, read up to limit bytes (a longer file is Failed with EFBIG). A missing file
// and anything that is not a regular file are Missing.
Status read(const QString &hostPath, QByteArray &data, qint64 limit, int *error = nullptr,
    Links links = Links::Follow);

// The path a write of hostPath goes to: its folder resolved (created when missing and asked
// to), and inside the device root when hostPath is; an empty string when the write is refused
// (with a warning when it would leave the phone).
enum class Folders { MustExist, Create };
QString writeTarget(const QString &hostPath, Folders folders = Folders::MustExist);

// Opens hostPath for appending, created when missing, without following a link on the last
// name; -1 when the write is refused or the file cannot be opened.
int openForAppending(const QString &hostPath);

// Replaces the file atomically (a temporary file beside it, then a rename over the last name).
// Temporary files of this name that a killed writer left are removed: all of them when the
// caller holds the file's lock (nobody else can be writing), else those older than a minute.
// ToDisk waits until the bytes are on the disk before the rename; Cache leaves that to the
// system, for a file that can be made again (a screenshot), which a power cut may leave empty.
enum class Sync { ToDisk, Cache };
bool replace(const QString &hostPath, const QByteArray &data, bool callerHoldsLock = false,
    QString *error = nullptr, Sync sync = Sync::ToDisk);

// Writes all of data to fd, going on after interruptions; false on a write error.
bool writeAll(int fd, const QByteArray &data);

} // namespace Ezx::DeviceFile
