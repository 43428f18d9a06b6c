#include "livereload.h"

#include "configfiles.h"
#include "devicefile.h"
#include "devicepath.h"
#include "filewatch.h"
#include "globals.h"
#include "lookup.h"
#include "screenx.h"
#include "settingkeys.h"
#include "skinfolder.h"
#include "walltype.h"
#include "zconfig.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcReload, "sorbenix.reload", QtInfoMsg)

// Long enough to take an editor's save (write, rename, touch) as one change.
constexpr int GatherMs = 150;
// While a dialog or popup is in front, the desktop waits: the dialog lays it out itself.
constexpr int BusyRetryMs = 500;
// A skin's settings.cfg larger than this is compared by its size and time only.
constexpr qint64 SettingsLimit = 1024 * 1024;

// What the program writes itself while it runs: the standard layout's clock area, the
// wallpaper changer's current picture.
bool isOwnState(const QString &group, const QString &key)
{
    return group == QLatin1String("AM")
        && (key == QLatin1String("ClockPos") || key == QLatin1String("Wall"));
}

} // namespace

LiveReload::LiveReload(QObject *parent)
    : QObject(parent)
{
    m_gathering.setSingleShot(true);
    connect(&m_gathering, &QTimer::timeout, this, &LiveReload::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LiveReload::gather);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LiveReload::gather);
}

void LiveReload::settle(const QString &settingsFile, const QString &skinDir)
{
    m_settingsFile = settingsFile;
    m_skinDir = skinDir;
    watch();
    m_seen = fingerprint(m_settingsFile, m_skinDir);
}

QByteArray LiveReload::fingerprint(const QString &settingsFile, const QString &skinDir)
{
    QByteArray print;
    const ZConfig settings(settingsFile, false);
    QStringList groups;
    settings.getGroupsKeyList(groups);
    for (const QString &group : groups) {
        for (const QString &key : settings.keys(group)) {
            if (!isOwnState(group, key))
                print
                    += (group + QChar(0) + key + QChar(0) + settings.readEntry(group, key)).toUtf8()
                    + '\n';
        }
    }
    if (skinDir.isEmpty())
        return print;
    // Pictures by size and time, settings.cfg by what it holds.
    for (const QString &path : Skins::entries(skinDir, QDir::Files)) {
        const QFileInfo file(path);
        print += path.toUtf8() + ' ' + QByteArray::number(file.size()) + ' '
            + QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + '\n';
    }
    // Through DeviceFile: a FIFO swapped in for settings.cfg must not stall the program.
    QByteArray skinSettings;
    if (Ezx::DeviceFile::read(
            skinDir + QLatin1String(Skins::SettingsFile), skinSettings, SettingsLimit)
        == Ezx::DeviceFile::Status::Ok)
        print += skinSettings;
    return print;
}

void LiveReload::gather(const QString &path)
{
    // What the check reads goes through the file watch's cache, which may not have heard yet.
    Ezx::FileWatch::noteChange(path);
    m_changedPath = path;
    if (!m_gathering.isActive())
        qCDebug(lcReload).noquote() << QStringLiteral("gathering changes from") << path;
    m_gathering.start(GatherMs);
}

void LiveReload::check()
{
    if (QApplication::activeModalWidget()) {
        m_gathering.start(BusyRetryMs);
        return;
    }
    // An editor that saves by renaming a new file over the old one ends the watch on it.
    watch();
    if (fingerprint(m_settingsFile, m_skinDir) != m_seen)
        ask(QStringLiteral("%1 changed").arg(m_changedPath));
    // What a test waits for to know that nothing more is coming.
    qCDebug(lcReload).noquote() << (m_gathering.isActive()
            ? QStringLiteral("compared, more to come")
            : QStringLiteral("compared, all seen"));
}

void LiveReload::ask(const QString &reason)
{
    // A layout in progress finishes first; then the files are compared again.
    if (m_asking) {
        m_gathering.start(BusyRetryMs);
        return;
    }
    m_asking = true;
    qCInfo(lcReload).noquote() << reason << QStringLiteral("- laying the desktop out again");
    Q_EMIT changed();
    m_asking = false;
}

void LiveReload::askSoon(const QString &reason)
{
    if (m_askPosted) {
        ++m_coalesced;
        return;
    }
    m_askPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            m_askPosted = false;
            const int more = std::exchange(m_coalesced, 0);
            ask(more > 0 ? QStringLiteral("%1 (%2 more)").arg(reason).arg(more) : reason);
        },
        Qt::QueuedConnection);
}

void LiveReload::watch()
{
    QStringList wanted;
    if (!m_settingsFile.isEmpty())
        wanted << m_settingsFile << QFileInfo(m_settingsFile).absolutePath();
    if (!m_skinDir.isEmpty())
        wanted << m_skinDir << Skins::entries(m_skinDir, QDir::Files | QDir::Dirs);
    wanted.removeIf([](const QString &path) { return !QFileInfo::exists(path); });
    QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList gone;
    for (const QString &path : watched) {
        if (!wanted.contains(path))
            gone.append(path);
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString &path : wanted) {
        if (!watched.contains(path))
            added.append(path);
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void ScreenX::watchFiles()
{
    if (!liveReload) {
        liveReload = new LiveReload(this);
        connect(liveReload, &LiveReload::changed, this, &ScreenX::relayout);
    }
    const QString settings = Ezx::devicePath(QLatin1String(Files::Config));
    const ZConfig config(settings, false);
    const bool skinLayout = Settings::readWalltype(config) == Settings::Walltype::Wallclock;
    liveReload->settle(settings,
        skinLayout
            ? QDir::cleanPath(Skins::folder(appDir, Settings::read(config, Settings::SelectedSkin)))
            : QString());
}
