#include "galleryphone.h"

#include "configfiles.h"
#include "phonememory.h"
#include "phoneprofile.h"
#include "walltype.h"

#include "numberrange.h"
#include "phonestate.h"
#include "zconfig.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace Sim {

namespace {

constexpr int FrontWaitMs = 20000;
constexpr int FrontPollMs = 40;

// Every clock tick shows the next note that is on. Only the first stays on, so the picture is
// the same however many ticks pass before it is taken (a slow machine sees several); the first
// is the one a desktop shows at its start.
bool keepFirstNote(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile())
        return true;
    ZConfig notes(path);
    const QString group = QStringLiteral("NOTES");
    const int count = notes.readNumEntry(group, QStringLiteral("Count"), 0, Ezx::Numbers::Count);
    ZConfig::Batch batch;
    bool first = true;
    for (int n = 1; n <= count; ++n) {
        const QString flag = QStringLiteral("Note%1flag").arg(n);
        if (notes.readEntry(group, flag, QStringLiteral("Yes")) != QLatin1String("Yes"))
            continue;
        if (!first)
            batch.writeEntry(group, flag, QStringLiteral("No"));
        first = false;
    }
    if (batch.isEmpty() || notes.commit(batch))
        return true;
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

PrivatePhone::Options phoneOptions(const PhoneKit &kit)
{
    PrivatePhone::Options options;
    options.templateRoot = kit.demoPhone;
    options.ezxphone = kit.ezxphone;
    options.idleScreen = kit.sorbenix;
    options.purpose = QStringLiteral("gallery");
    return options;
}

} // namespace

GalleryPhone::GalleryPhone(const PhoneKit &kit, const Shot &shot)
    : m_kit(kit)
    , m_shot(shot)
    , m_phone(phoneOptions(kit))
{
}

QImage GalleryPhone::take(QString *error)
{
    if (!m_phone.copy(error) || !prepareRoot(error) || !m_phone.startBus(error))
        return QImage();
    m_driver = std::make_unique<PhoneDriver>(
        m_kit.ezxphone, m_phone.environment(), m_phone.scratchPath(QStringLiteral("shot.png")));
    // The clock, theme and language as the simulator sets them, before anybody reads them.
    if (!m_driver->commands({ { QStringLiteral("clock"), QStringLiteral("set"), m_kit.clock },
                                { QStringLiteral("theme"), m_shot.theme },
                                { QStringLiteral("language"), m_shot.language } },
            error))
        return QImage();
    const char *front = m_shot.state->front;
    if (front) {
        m_phone.options().windowServer
            = QFileInfo(m_kit.ezxphone).absolutePath() + QLatin1String("/ezxscreen");
        if (!QFileInfo(m_phone.options().windowServer).isExecutable()) {
            *error = QStringLiteral("this state needs the phone's window server, and %1 is missing")
                         .arg(m_phone.options().windowServer);
            return QImage();
        }
    }
    if (!m_phone.startWindowServer(error) || !m_phone.startServe(error)
        || !m_phone.startIdleScreen(error))
        return QImage();
    const QStringList background = m_shot.background();
    if (!background.isEmpty())
        m_phone.startProgram(m_kit.ezxphone, background);
    if (!m_driver->commands(m_shot.steps(), error))
        return QImage();
    if (front && !frontIs(QString::fromUtf8(front), error))
        return QImage();
    return m_driver->settled(error, QString::fromUtf8(m_shot.state->app));
}

bool GalleryPhone::frontIs(const QString &app, QString *error)
{
    // The program starts on its own after the step that asked for it.
    const QDeadlineTimer deadline(FrontWaitMs);
    const QString state = m_phone.hostPath(QLatin1String(Ezx::PhoneState::FilePath));
    for (;;) {
        const ZConfig phone(state, false);
        const QString front = phone.readEntry(
            QLatin1String(Ezx::PhoneState::Group), QLatin1String(Ezx::PhoneState::Front));
        if (front == app)
            return true;
        if (deadline.hasExpired()) {
            *error = QStringLiteral("%1 did not come to the front (in front: %2)")
                         .arg(app, front.isEmpty() ? QStringLiteral("nothing") : front);
            return false;
        }
        QThread::msleep(FrontPollMs);
    }
}

// The copy's files are written by their host paths, not through this process's own device
// root: several phones are laid out at once.
bool GalleryPhone::prepareRoot(QString *error)
{
    const QString root = m_phone.root();
    // Every phone of the gallery shows the same memory, whatever the copied phone's /proc holds.
    const QString proc = root + QStringLiteral("/proc");
    const QFileInfo procInfo(proc);
    if (procInfo.isSymLink() ? !QFile::remove(proc) : !QDir(proc).removeRecursively()) {
        *error = QStringLiteral("cannot replace %1").arg(proc);
        return false;
    }
    QDir().mkpath(proc);
    QFile memInfo(root + QLatin1String(MemInfoFile));
    if (!memInfo.open(QIODevice::WriteOnly)
        || memInfo.write(phoneMemInfo(DemoFreeKb, DemoSwapKb)) < 0) {
        *error = QStringLiteral("cannot write %1").arg(memInfo.fileName());
        return false;
    }
    memInfo.close();
    if (!keepFirstNote(root + QLatin1String(Files::Notepad), error))
        return false;

    // The demo phone's settings are the program's backup; a phone of the user's keeps its own.
    const QString config = root + QLatin1String(Files::Config);
    QDir().mkpath(QFileInfo(config).absolutePath());
    if (!m_kit.ownSettings || !QFileInfo(config).isFile()) {
        QFile::remove(config);
        if (!QFile::copy(m_kit.backupConfig, config)
            || !QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner)) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(m_kit.backupConfig, config);
            return false;
        }
    }
    if (m_kit.profile) {
        RestoreResult restored;
        if (!restoreProfile(*m_kit.profile, phoneAt(root), &restored, error,
                QFileInfo(m_kit.sorbenix).absolutePath()))
            return false;
    }
    ZConfig settings(config);
    // The standard layout of a phone of the user's keeps its wallpaper; only a skin gives way.
    const bool ownWallpaper = (m_kit.ownSettings || m_kit.profile)
        && Settings::readWalltype(settings) != Settings::Walltype::Wallclock;
    for (const QString &word : m_shot.settings()) {
        if (ownWallpaper && word == QLatin1String("Walltype=Default"))
            continue;
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (!settings.writeEntry(QStringLiteral("AM"), word.left(equals), word.mid(equals + 1))) {
            *error = QStringLiteral("cannot write %1").arg(config);
            return false;
        }
    }
    return true;
}

} // namespace Sim
