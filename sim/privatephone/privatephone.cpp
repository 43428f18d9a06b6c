#include "privatephone.h"

#include "console.h"
#include "platformchannels.h"
#include "screengrab.h"
#include "servechannels.h"
#include "shippedphone.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>
#include <QThread>

namespace Sim {

namespace {

constexpr int DaemonStartMs = 10000;
// A sanitizer build on a busy machine takes its time to start the idle screen.
constexpr int StartMs = 30000;
constexpr int StopMs = 5000;
constexpr qsizetype KeptErrorBytes = 16 * 1024;

// Lets events run until done() holds; false when ms passed first.
template<typename Done> bool waitUntil(Done done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// A session bus that only this phone uses, with no services to start.
QByteArray daemonConfig(const QString &socketDir)
{
    return QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:dir=%1</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n")
        .arg(socketDir.toHtmlEscaped())
        .toUtf8();
}

void end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(StopMs)) {
        process.kill();
        process.waitForFinished(StopMs);
    }
}

} // namespace

PrivatePhone::PrivatePhone(QObject *parent)
    : QObject(parent)
    , m_dir(QDir::tempPath() + QStringLiteral("/ezxphone-replay-XXXXXX"))
{
    connect(&m_idle, &QProcess::readyReadStandardError, this, [this] {
        m_idleErrors += m_idle.readAllStandardError();
        if (m_idleErrors.size() > KeptErrorBytes)
            m_idleErrors = m_idleErrors.right(KeptErrorBytes);
    });
    connect(&m_idle, &QProcess::finished, this, &PrivatePhone::idleFinished);
}

PrivatePhone::~PrivatePhone()
{
    stop();
}

QString PrivatePhone::demoPhone()
{
    const QString phone = shippedDemoPhone(QCoreApplication::applicationDirPath());
    return QFileInfo(phone).isDir() ? phone : QString();
}

bool PrivatePhone::copyPhone(const QString &templateRoot, QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    m_root = m_dir.filePath(QStringLiteral("phone"));
    // cp -a keeps the phone's links (the demo phone's proc) as links.
    if (!QDir().mkpath(m_root)
        || QProcess::execute(QStringLiteral("cp"),
               { QStringLiteral("-a"), QStringLiteral("--"), templateRoot + QStringLiteral("/."),
                   m_root })
            != 0) {
        *error = QStringLiteral("cannot copy the phone %1 to %2").arg(templateRoot, m_root);
        return false;
    }
    qputenv("EZX_ROOT", QFile::encodeName(m_root));
    return true;
}

bool PrivatePhone::startPlatform(QString *error)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *error = QStringLiteral("no dbus-daemon in PATH: a replay runs its phone on a bus of "
                                "its own (install dbus-daemon)");
        return false;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(daemonConfig(m_dir.path())) < 0
        || !file.flush()) {
        *error = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    file.close();
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(daemon,
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
            QStringLiteral("--print-address") });
    QByteArray address;
    const bool printed = waitUntil(
        [&] {
            address += m_daemon.readAllStandardOutput();
            return address.contains('\n') || m_daemon.state() == QProcess::NotRunning;
        },
        DaemonStartMs);
    m_bus = QString::fromUtf8(address).trimmed();
    if (!printed || m_bus.isEmpty()) {
        *error = QStringLiteral("the bus daemon did not start (%1)").arg(m_daemon.errorString());
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.toUtf8());

    m_serve.setProcessEnvironment(environment());
    m_serve.setStandardOutputFile(QProcess::nullDevice());
    m_serve.setStandardErrorFile(QProcess::nullDevice());
    m_serve.start(QCoreApplication::applicationFilePath(), { QStringLiteral("serve") });
    // The server's own application channel is the last it listens on.
    const QString last = serveChannels().constLast();
    if (!waitUntil(
            [&] {
                return QCopChannel::isRegistered(last) || m_serve.state() == QProcess::NotRunning;
            },
            StartMs)
        || m_serve.state() == QProcess::NotRunning) {
        *error = QStringLiteral("the simulator's server did not start on the replay's bus");
        return false;
    }
    return true;
}

bool PrivatePhone::startIdleScreen(const QString &app, QString *error)
{
    m_app = app;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/sorbenix");
    if (!QFileInfo(program).isExecutable()) {
        *error = QStringLiteral("no idle screen to replay against: %1 is missing").arg(program);
        return false;
    }
    QProcessEnvironment env = environment();
    if (app != QLatin1String("Sorbenix"))
        env.insert(QStringLiteral("EZX_APP_NAME"), app);
    m_idle.setProcessEnvironment(env);
    m_idle.setStandardOutputFile(QProcess::nullDevice());
    m_idle.start(program, QStringList());
    // The platform channel is the second the application listens on, before any of its code.
    const QString channel = Ezx::platformChannelOf(app);
    const auto gone = [this] { return m_idle.state() == QProcess::NotRunning; };
    const auto failed = [&](const QString &what) {
        *error = what;
        if (!m_idleErrors.isEmpty())
            *error += QStringLiteral("; it wrote:\n") + QString::fromUtf8(m_idleErrors).trimmed();
        return false;
    };
    if (!waitUntil([&] { return gone() || QCopChannel::isRegistered(channel); }, StartMs) || gone())
        return failed(QStringLiteral("the idle screen did not start"));

    // Once it has drawn a picture on request, it has finished starting and takes messages.
    ScreenGrab started;
    started.ask(app);
    if (!waitUntil([&] { return gone() || started.waiting() == 0; }, StartMs) || gone())
        return failed(QStringLiteral("the idle screen did not finish starting"));
    return true;
}

void PrivatePhone::stop()
{
    m_stopping = true;
    if (m_idle.state() != QProcess::NotRunning) {
        // The platform's way to end an application, then the signal.
        QCopChannel::send(QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_app, "quit()");
        flushBus();
        if (!m_idle.waitForFinished(StopMs))
            end(m_idle);
    }
    end(m_serve);
    end(m_daemon);
}

QProcessEnvironment PrivatePhone::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_ROOT"), m_root);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_PID"));
    env.remove(QStringLiteral("EZX_APP_NAME"));
    // A replay shows no window unless asked to.
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void PrivatePhone::idleFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_stopping)
        return;
    QString why = status == QProcess::CrashExit
        ? QStringLiteral("the idle screen crashed")
        : QStringLiteral("the idle screen ended with exit code %1").arg(exitCode);
    m_idleErrors += m_idle.readAllStandardError();
    if (!m_idleErrors.isEmpty())
        why += QStringLiteral("; it wrote:\n") + QString::fromUtf8(m_idleErrors).trimmed();
    Q_EMIT idleScreenEnded(why);
}

} // namespace Sim
