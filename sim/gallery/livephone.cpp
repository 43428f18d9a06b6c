/*
 * Takes gallery pictures on a phone that is already running, then puts its former settings back.
 * start() must succeed before take(), since it stores what writeSettings() and restore() work
 * from. Each take() writes the settings, sets clock, theme and language, reloads, runs the steps
 * and waits for a settled screen; toRest() follows whether or not the picture worked. The
 * destructor does the restoring, so the object has to live until the last picture is taken.
 */
#include "livephone.h"
#include "platformchannels.h"

#include "configfiles.h"
#include "devicefile.h"
#include "devicepath.h"
#include "phonestate.h"
#include "zconfig.h"

#include <QFile>
#include <QFileInfo>

namespace Sim {

namespace {

constexpr char AppName[] = "Sorbenix";
constexpr qint64 SettingsLimit = 1 << 20;
constexpr int StopMs = 5000;

// Phone state keys that the states change by the way: the clock, and the volume keys' style.
const char *const StateKeys[] = { Ezx::PhoneState::ClockMode, Ezx::PhoneState::ClockBase,
    Ezx::PhoneState::ClockSetAt, Ezx::PhoneState::AlertStyle, Ezx::PhoneState::SpeakerVolume };

} // namespace

LivePhone::LivePhone(const QString &ezxphone, const QString &shotFile, const QString &clock)
    : m_driver(ezxphone, QProcessEnvironment::systemEnvironment(), shotFile)
    , m_clock(clock)
{
}

LivePhone::~LivePhone()
{
    // Before start() has succeeded no setting has been changed, and m_files may hold just some of
    // the files.
    if (m_started)
        restore();
}

bool LivePhone::start(QString *error)
{
    // The picture itself is not used: the command fails when no phone answers, before anything is
    // stored.
    if (!m_driver.command({ QStringLiteral("screenshot"), m_driver.shotFile() }, error))
        return false;
    // Config has to stay first, because writeSettings() takes m_files.first() as the idle screen's
    // settings.
    for (const char *file : { Files::Config, Files::Theme, Files::System }) {
        SavedFile saved;
        saved.path = Ezx::devicePath(QLatin1String(file));
        const Ezx::DeviceFile::Status status
            = Ezx::DeviceFile::read(saved.path, saved.data, SettingsLimit);
        if (status == Ezx::DeviceFile::Status::Failed) {
            *error = QStringLiteral("cannot read %1").arg(saved.path);
            return false;
        }
        // An absent file is stored as well, so that restore() knows to remove one created
        // meanwhile.
        saved.existed = status == Ezx::DeviceFile::Status::Ok;
        m_files.append(saved);
    }
    const ZConfig state(Ezx::PhoneState::filePath(), false);
    const QString group = QLatin1String(Ezx::PhoneState::Group);
    const QStringList present = state.keys(group);
    for (const char *key : StateKeys) {
        // A missing key is left out rather than stored as empty, which lets restore() tell the two
        // apart.
        if (present.contains(QLatin1String(key)))
            m_stateKeys.insert(QLatin1String(key), state.readEntry(group, QLatin1String(key)));
    }
    m_started = true;
    return true;
}

QImage LivePhone::take(const Shot &shot, QString *error)
{
    QImage image;
    // The chain stops at the first failure and leaves its reason in error. reload comes last,
    // after everything it should pick up has been set.
    if (writeSettings(shot, error)
        && m_driver.commands(
            { { QStringLiteral("clock"), QStringLiteral("set"), m_clock },
                { QStringLiteral("theme"), shot.theme },
                { QStringLiteral("language"), shot.language }, { QStringLiteral("reload") } },
            error)) {
        const QStringList background = shot.background();
        if (!background.isEmpty()) {
            m_background = std::make_unique<QProcess>();
            m_background->setStandardOutputFile(QProcess::nullDevice());
            m_background->setStandardErrorFile(QProcess::nullDevice());
            // This does not wait for the program to be ready; commands() repeats a step that exits
            // with 1 for up to 10 seconds, which bridges the gap.
            m_background->start(m_driver.ezxphone(), background);
        }
        const QString app = QString::fromUtf8(shot.state->app);
        if (m_driver.commands(shot.steps(), error))
            image = m_driver.settled(error, app);
        // An application in front of the idle screen leaves with its Back key.
        QString ignored;
        // Sent after a failed step too, as the application may already be open. The separate error
        // string keeps the first reason in error.
        if (!app.isEmpty())
            m_driver.command({ QStringLiteral("key"), QStringLiteral("SOFTRIGHT"),
                                 QStringLiteral("--app"), app },
                &ignored);
    }
    toRest();
    return image;
}

bool LivePhone::writeSettings(const Shot &shot, QString *error)
{
    const SavedFile &config = m_files.first();
    // Starting again from the stored bytes keeps one state's words, such as BarPosition=Left, out
    // of the next state.
    if (config.existed && !Ezx::DeviceFile::replace(config.path, config.data, false, error))
        return false;
    ZConfig settings(config.path);
    for (const QString &word : shot.settings()) {
        // Cuts at the first equals sign: BarStyle=2 has it at 8, giving the key BarStyle and the
        // value 2. Every word needs one.
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (!settings.writeEntry(QStringLiteral("AM"), word.left(equals), word.mid(equals + 1))) {
            *error = QStringLiteral("cannot write %1").arg(config.path);
            return false;
        }
    }
    return true;
}

void LivePhone::toRest()
{
    QString ignored;
    if (m_background) {
        m_driver.command({ QStringLiteral("player"), QStringLiteral("stop") }, &ignored);
        if (!m_background->waitForFinished(StopMs))
            m_background->kill();
        // Collects a process that had to be killed, so that reset() does not destroy a running
        // one; if it has already ended, this returns at once.
        m_background->waitForFinished(StopMs);
        m_background.reset();
    }
    // Cancel closes every popup and dialog, one at a time; the platform's unlock ends a lock
    // from the options menu, and a popup that asked to unlock goes with the next cancel.
    const QStringList cancel = { QStringLiteral("key"), QStringLiteral("F2") };
    m_driver.commands(
        { cancel, cancel, cancel, { QStringLiteral("keypadlock"), QStringLiteral("off") }, cancel,
            { QStringLiteral("idle") } },
        &ignored);
}

void LivePhone::restore()
{
    for (const SavedFile &file : m_files) {
        if (file.existed)
            Ezx::DeviceFile::replace(file.path, file.data);
        else
            QFile::remove(file.path);
    }
    // The phone state is put back key by key, not as a whole file, so this step leaves its other
    // entries alone.
    ZConfig state(Ezx::PhoneState::filePath());
    ZConfig::Batch batch;
    const QString group = QLatin1String(Ezx::PhoneState::Group);
    for (const char *key : StateKeys) {
        const QString name = QLatin1String(key);
        if (m_stateKeys.contains(name))
            batch.writeEntry(group, name, m_stateKeys.value(name));
        else
            batch.removeEntry(group, name);
    }
    state.commit(batch);
    QString ignored;
    const QString channel = Ezx::platformChannelOf(QLatin1String(AppName));
    // The signals and the reload must follow the writes above, or the idle screen would read the
    // gallery's values again. Errors are dropped, as the destructor has nobody to report them to.
    m_driver.commands(
        { { QStringLiteral("send"), channel, QStringLiteral("signalThemeChange()") },
            { QStringLiteral("send"), channel, QStringLiteral("signalLanguageChange()") },
            { QStringLiteral("reload") } },
        &ignored);
}

} // namespace Sim
