#include "galleryphone.h"

#include "configfiles.h"
#include "zconfig.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace Sim {

namespace {

constexpr char MemInfoFile[] = "/proc/meminfo";
constexpr char ServeReady[] = "serving;";
constexpr int StartMs = 30000; // a sanitizer build on a busy machine is slow to start
constexpr int CommandMs = 30000;
constexpr int PollMs = 10;

// The demo phone's /proc is the host's; the gallery's phones show the same memory every time.
constexpr char FixedMemInfo[] = "MemTotal:          49152 kB\n"
                                "MemFree:           11264 kB\n"
                                "MemAvailable:      20480 kB\n"
                                "Buffers:            2048 kB\n"
                                "Cached:             7168 kB\n"
                                "SwapCached:            0 kB\n"
                                "Active:            18432 kB\n"
                                "Inactive:           9216 kB\n"
                                "HighTotal:             0 kB\n"
                                "HighFree:              0 kB\n"
                                "LowTotal:          49152 kB\n"
                                "LowFree:           11264 kB\n"
                                "SwapTotal:             0 kB\n"
                                "SwapFree:              0 kB\n";

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

GalleryPhone::GalleryPhone(const PhoneKit &kit, const Shot &shot, int number)
    : m_kit(kit)
    , m_shot(shot)
    , m_folder(kit.workDir + QStringLiteral("/phone-%1").arg(number))
    , m_root(m_folder + QStringLiteral("/root"))
    , m_shotFile(m_folder + QStringLiteral("/shot.png"))
{
}

GalleryPhone::~GalleryPhone()
{
    for (auto it = m_programs.rbegin(); it != m_programs.rend(); ++it) {
        QProcess &program = **it;
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(CommandMs);
        }
    }
    m_programs.clear();
    QDir(m_folder).removeRecursively();
}

QImage GalleryPhone::take(QString *error)
{
    if (!prepareRoot(error) || !startBus(error))
        return QImage();
    // The clock, theme and language as the simulator sets them, before anybody reads them.
    if (!m_driver->commands({ { QStringLiteral("clock"), QStringLiteral("set"), m_kit.clock },
                                { QStringLiteral("theme"), m_shot.theme },
                                { QStringLiteral("language"), m_shot.language } },
            error))
        return QImage();
    if (!startServe(error) || !startSorbenix(error))
        return QImage();
    const QStringList background = m_shot.background();
    if (!background.isEmpty())
        startProgram(m_kit.ezxphone, background);
    if (!m_driver->commands(m_shot.steps(), error))
        return QImage();
    return m_driver->settled(error);
}

// The copy is laid out before any program of the phone runs, and several copies at once: its
// files are written by their host paths, not through this process's own device root.
bool GalleryPhone::prepareRoot(QString *error)
{
    QDir().mkpath(m_folder);
    QProcess copy;
    // cp -a keeps the phone's own links and modes as they are.
    copy.start(QStringLiteral("cp"),
        { QStringLiteral("-a"), QStringLiteral("--"), m_kit.demoPhone, m_root });
    if (!copy.waitForFinished(CommandMs) || copy.exitStatus() != QProcess::NormalExit
        || copy.exitCode() != 0) {
        *error = QStringLiteral("cannot copy the phone %1: %2")
                     .arg(m_kit.demoPhone, lastLines(copy.readAllStandardError(), 2));
        return false;
    }
    const QString proc = m_root + QStringLiteral("/proc");
    const QFileInfo procInfo(proc);
    if (procInfo.isSymLink() ? !QFile::remove(proc) : !QDir(proc).removeRecursively()) {
        *error = QStringLiteral("cannot replace %1").arg(proc);
        return false;
    }
    QDir().mkpath(proc);
    QFile memInfo(m_root + QLatin1String(MemInfoFile));
    if (!memInfo.open(QIODevice::WriteOnly) || memInfo.write(FixedMemInfo) < 0) {
        *error = QStringLiteral("cannot write %1").arg(memInfo.fileName());
        return false;
    }
    memInfo.close();

    const QString config = m_root + QLatin1String(Files::Config);
    QDir().mkpath(QFileInfo(config).absolutePath());
    QFile::remove(config);
    if (!QFile::copy(m_kit.backupConfig, config)
        || !QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner)) {
        *error = QStringLiteral("cannot copy %1 to %2").arg(m_kit.backupConfig, config);
        return false;
    }
    ZConfig settings(config);
    for (const QString &word : m_shot.settings()) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (!settings.writeEntry(QStringLiteral("AM"), word.left(equals), word.mid(equals + 1))) {
            *error = QStringLiteral("cannot write %1").arg(config);
            return false;
        }
    }
    return true;
}

bool GalleryPhone::startBus(QString *error)
{
    QProcess *bus = startProgram(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    bus->setReadChannel(QProcess::StandardOutput);
    QByteArray address;
    const QDeadlineTimer deadline(StartMs);
    while (
        !address.contains('\n') && bus->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        bus->waitForReadyRead(PollMs * 3);
        address += bus->readAllStandardOutput();
    }
    address = address.trimmed();
    if (address.isEmpty()) {
        *error = QStringLiteral("dbus-daemon gave no bus address: %1")
                     .arg(bus->error() == QProcess::FailedToStart ? bus->errorString()
                                                                  : QStringLiteral("timed out"));
        return false;
    }
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(address));
    m_env.insert(QStringLiteral("EZX_ROOT"), m_root);
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The picture is the phone's own 240 x 320, whatever the user scales windows by.
    for (const char *name : { "EZX_APP_NAME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
             "QT_FONT_DPI", "QT_LOGGING_RULES" })
        m_env.remove(QLatin1String(name));
    m_driver = std::make_unique<PhoneDriver>(m_kit.ezxphone, m_env, m_shotFile);
    return true;
}

QProcess *GalleryPhone::startProgram(const QString &program, const QStringList &args)
{
    auto process = std::make_unique<QProcess>();
    const QString log = m_folder + QStringLiteral("/%1.log").arg(m_programs.size());
    process->setProcessEnvironment(
        m_env.isEmpty() ? QProcessEnvironment::systemEnvironment() : m_env);
    process->setStandardInputFile(QProcess::nullDevice());
    // What the programs print would fill a pipe nobody reads; the bus's address is read.
    if (program != QLatin1String("dbus-daemon"))
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(log);
    // Should the gallery itself be killed, its phones go with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(program, args);
    process->waitForStarted(StartMs);
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

bool GalleryPhone::startServe(QString *error)
{
    QProcess *serve = startProgram(m_kit.ezxphone, { QStringLiteral("serve") });
    const QString log = m_folder + QStringLiteral("/%1.log").arg(m_programs.size() - 1);
    const QDeadlineTimer deadline(StartMs);
    while (!fileText(log).contains(ServeReady)) {
        if (serve->state() == QProcess::NotRunning || deadline.hasExpired()) {
            *error = QStringLiteral("ezxphone serve did not start: %1")
                         .arg(lastLines(fileText(log), 3));
            return false;
        }
        QThread::msleep(PollMs);
    }
    return true;
}

bool GalleryPhone::startSorbenix(QString *error)
{
    QProcess *sorbenix = startProgram(m_kit.sorbenix, {});
    const QString log = m_folder + QStringLiteral("/%1.log").arg(m_programs.size() - 1);
    // The idle screen answers a screenshot once its desktop is up.
    if (!m_driver->command({ QStringLiteral("screenshot"), m_shotFile }, error, StartMs)) {
        if (sorbenix->state() == QProcess::NotRunning)
            *error = QStringLiteral("sorbenix ended: %1").arg(lastLines(fileText(log), 3));
        return false;
    }
    return true;
}

} // namespace Sim
