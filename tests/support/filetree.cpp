/*
 * Copies a folder tree for a test in one walk that remakes links, creates folders and copies
 * files, stopping at the first failure and leaving what was copied so far.
 */
#include "filetree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool TestSupport::copyTree(const QString &from, const QString &to, Links links)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    // Without FollowSymlinks the walk never enters a linked folder.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        // Asked before isDir(), which follows links and would turn a link to a folder into an
        // empty folder.
        if (info.isSymLink()) {
            if (links == Links::Skip)
                continue;
            QFile::remove(target);
            if (!QDir().mkpath(QFileInfo(target).absolutePath())
                || !QFile::link(info.symLinkTarget(), target))
                return false;
        } else if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else {
            // QFile::copy() does not overwrite, so an old target has to go first.
            QFile::remove(target);
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
                return false;
        }
    }
    return true;
}
