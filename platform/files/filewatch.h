#pragma once
// Whether a file may have changed, known without looking at it. Each folder a reader asks about
// is watched by the kernel (inotify); asking drains the kernel's queue of changes without
// waiting, so a change by any process, made before the question, is seen by it. A reader that
// kept something read from a file keeps it while the file's version stays the same, and a
// clock tick that finds nothing changed stats no file.
//
// Files the kernel does not report changes of (proc and sysfs figures, files behind a link)
// have no version: their readers look at them each time, as before.

#include <QString>

struct stat;

namespace Ezx::FileWatch {

// The version of a host path's file: it changes whenever the file may have changed (written,
// replaced, created, removed, renamed, its folder gone). 0: the file cannot be watched.
quint64 version(const QString &hostPath);

// A change that another watch of the caller's reported (a QFileSystemWatcher's signal): what
// is kept of the path, a file or each file of a folder, is looked at again. The kernel tells
// each watch in turn, and on a busy single processor the other one's handler may read before
// this watch's queue holds the same change; it would have been given what was kept.
void noteChange(const QString &hostPath);

// Every stat() of the program's readers goes through this door, so that tests can count them.
bool stat(const QString &hostPath, struct stat *st, bool followLinks = true);
bool stat(const QByteArray &nativePath, struct stat *st, bool followLinks = true);
// How many stats this process made through the door so far.
quint64 statsMade();

} // namespace Ezx::FileWatch
