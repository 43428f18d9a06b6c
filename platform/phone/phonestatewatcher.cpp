/*
 * Keeps one watch on the folder of the phone state file and passes each report on as changed(),
 * after telling the file watch's cache about the path. Callers reach the watcher through
 * instance(), which compares the state file's path on each call and moves the watch when it
 * differs.
 */
#include "phonestatewatcher.h"

#include "filewatch.h"
#include "phonestate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>

namespace Ezx {

PhoneStateWatcher *PhoneStateWatcher::instance()
{
    // Becomes null when the application object deletes the watcher, so a later application gets a
    // new one.
    static QPointer<PhoneStateWatcher> watcher;
    if (!watcher) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return nullptr;
        watcher = new PhoneStateWatcher(app);
    }
    const QString file = PhoneState::filePath();
    if (file != watcher->m_file)
        watcher->watch(file);
    return watcher;
}

PhoneStateWatcher::PhoneStateWatcher(QObject *parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
{
    // Its readers read through the file watch's cache, which may not have heard of the change
    // yet: told here, they look at the file.
    const auto noted = [this](const QString &path) {
        FileWatch::noteChange(path);
        Q_EMIT changed();
    };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, noted);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, noted);
}

void PhoneStateWatcher::watch(const QString &stateFile)
{
    // removePaths() warns about an empty list, hence the checks.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    m_file = stateFile;
    const QString folder = QFileInfo(stateFile).absolutePath();
    if (QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
}

} // namespace Ezx
