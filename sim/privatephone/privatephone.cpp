/*
 * Builds a complete simulated phone out of separate processes and takes it down again. The steps
 * depend on each other: the folder copied first holds the device root, bus configuration and
 * output files, and every later program gets the root and bus address through environment(). Each
 * start launches a program, then polls the bus until that program's own pid holds the expected
 * names, giving up as soon as it dies. stop() goes the other way and leaves the bus until last,
 * because the idle screen is asked to quit over it. The waits in waitUntil() run this thread's
 * events, so slots may be called in the middle of a step.
 */
#include "privatephone.h"

#include "ownedchild.h"
#include "servechannels.h"
#include "shippedphone.h"

#include "busname.h"
#include "wirenames.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <csignal>

namespace Sim {

namespace {

// A sanitizer build on a busy machine takes its time to start the idle screen.
constexpr int StartMs = 30000;
// Applies to each stage of ending a program, not to the whole: the idle screen can take 5 s to
// quit, 5 s after terminate() and 5 s after kill(), so 15 s at worst.
constexpr int StopMs = 5000;
// The pause between two checks; a start that runs its full 30000 ms therefore makes at most about
// 3000 of them.
constexpr int PollMs = 10;

constexpr char IdleScreenProgram[] = "sorbenix";
constexpr char DefaultApp[] = "Sorbenix";
constexpr char DefaultPlatform[] = "offscreen";
constexpr char DefaultPurpose[] = "phone";
// Given to the server as its --socket and to its clients as WAYLAND_DISPLAY. Both look it up under
// XDG_RUNTIME_DIR, so the name and that folder must be the same on both sides.
constexpr char WindowServerSocket[] = "screen";

// The user's settings that change how a Qt program looks or behaves; a private phone shows the
// phone's own 240 x 320 whatever the user's desktop does.
const char *const UserQtSettings[] = {
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_USE_PHYSICAL_DPI",
    "QT_FONT_DPI",
    "QT_DEVICE_PIXEL_RATIO",
    "QT_QPA_PLATFORMTHEME",
    "QT_QPA_GENERIC_PLUGINS",
    "QT_STYLE_OVERRIDE",
    "QT_IM_MODULE",
    "QT_LOGGING_RULES",
    "QT_LOGGING_CONF",
    "QT_MESSAGE_PATTERN",
    "EZX_APP_NAME",
};

// A session bus that only this phone uses, with no services to start.
QByteArray busConfig(const QString &socketDir)
{
    // The daemon picks a socket name inside the folder itself, which is why the real address has
    // to be read back from its output. The path is escaped because it lands in XML: a folder "a&b"
    // must be written as "a&amp;b" or the file would not parse.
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

// The stem of the child's output files. launch() writes to it and printed() reads from it, so both
// must get the name here or the output is not found.
QString childName(PrivatePhone::Child child)
{
    switch (child) {
    case PrivatePhone::Child::Bus:
        return QStringLiteral("bus");
    case PrivatePhone::Child::Serve:
        return QStringLiteral("serve");
    case PrivatePhone::Child::IdleScreen:
        return QStringLiteral("idle");
    case PrivatePhone::Child::WindowServer:
        return QStringLiteral("screen");
    }
    return QString();
}

// A file that cannot be opened reads as empty, so a program that never got as far as writing
// counts as one that said nothing.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Trims first, so a final newline does not use up one of the lines: "a\nb\nc\n" with count 2 gives
// "b | c". Blank text gives an empty string, which callers test for before adding "it wrote".
QString lastLines(const QByteArray &text, int count)
{
    QStringList lines = QString::fromUtf8(text).trimmed().split(QLatin1Char('\n'));
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    return lines.join(QLatin1String(" | "));
}

// Qt keeps connection names for the whole process, so each phone needs a different one: the first
// gets ezxphone-private-0, the next ezxphone-private-1.
QAtomicInt connectionCount;

// The channel travels as the first argument of a broadcast signal rather than as a destination, so
// a listener picks its messages by matching that argument.
QDBusMessage qcopSignal(const QString &channel, const char *message, const QByteArray &data)
{
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(Ezx::Wire::QCopPath),
        QLatin1String(Ezx::Wire::QCopInterface), QLatin1String(Ezx::Wire::QCopMember));
    signal << channel << QString::fromLatin1(message) << data;
    return signal;
}

} // namespace

PrivatePhone::PrivatePhone(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    // Connected for the object's whole life, so an idle screen that dies while startIdleScreen()
    // is still waiting emits idleScreenEnded() as well as making that step fail.
    connect(&m_idle, &QProcess::finished, this, &PrivatePhone::idleFinished);
}

// The programs write their output into the folder, so they are ended before it is removed. If the
// owner has already called stop(), only the folder is left to do.
PrivatePhone::~PrivatePhone()
{
    stop();
    m_folder.reset();
}

QString PrivatePhone::demoPhone()
{
    const QString phone = shippedDemoPhone(QCoreApplication::applicationDirPath());
    return QFileInfo(phone).isDir() ? phone : QString();
}

bool PrivatePhone::copy(QString *error)
{
    // demoPhone() has checked its folder already and gives an empty string when there is none. The
    // two error texts rest on that: empty means no demo phone, anything else is a path the options
    // named wrongly.
    const QString from = m_options.templateRoot.isEmpty() ? demoPhone() : m_options.templateRoot;
    if (from.isEmpty() || !QFileInfo(from).isDir()) {
        *error = from.isEmpty() ? QStringLiteral("no demo phone beside the simulator")
                                : QStringLiteral("no phone folder %1").arg(from);
        return false;
    }
    m_folder = std::make_unique<RunFolder>(
        m_options.purpose.isEmpty() ? QLatin1String(DefaultPurpose) : m_options.purpose);
    if (!m_folder->isValid()) {
        *error = QStringLiteral("cannot make a temporary folder: %1").arg(m_folder->errorString());
        return false;
    }
    m_root = m_folder->filePath(QStringLiteral("phone"));
    // cp -a keeps the phone's own links (the demo phone's proc) and modes.
    if (!QDir().mkpath(m_root)) {
        *error = QStringLiteral("cannot make %1").arg(m_root);
        return false;
    }
    // The "/." copies what is inside the template, hidden files included, into the existing root
    // instead of making a subfolder there. The "--" keeps a path that starts with a dash from
    // being read as an option. waitForFinished() is also false when cp cannot be started.
    QProcess copying;
    copying.start(QStringLiteral("cp"),
        { QStringLiteral("-a"), QStringLiteral("--"), from + QStringLiteral("/."), m_root });
    if (!copying.waitForFinished(StartMs) || copying.exitStatus() != QProcess::NormalExit
        || copying.exitCode() != 0) {
        *error = QStringLiteral("cannot copy the phone %1 to %2: %3")
                     .arg(from, m_root, lastLines(copying.readAllStandardError(), 2));
        return false;
    }
    // Done only after the copy has succeeded, so this process never points itself at a half-filled
    // root.
    if (m_options.adopt)
        qputenv("EZX_ROOT", QFile::encodeName(m_root));
    return true;
}

bool PrivatePhone::startBus(QString *error)
{
    // With the owner's bus m_connectionName stays empty, which is what makes connection() answer
    // with the session bus from here on.
    if (!m_options.ownBus) {
        m_busAddress = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (!QDBusConnection::sessionBus().isConnected()) {
            *error = QStringLiteral("no session bus to put the phone on");
            return false;
        }
        return true;
    }
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *error = QStringLiteral("no dbus-daemon in PATH: a private phone runs on a bus of its own "
                                "(install dbus-daemon)");
        return false;
    }
    // Needs the run folder, so with a bus of its own copy() must have succeeded before this step.
    const QString config = scratchPath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(busConfig(m_folder->path())) < 0) {
        *error = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    // Closed before the launch so that the buffered text is on disk when the daemon reads it.
    file.close();
    launch(m_bus, childName(Child::Bus), daemon,
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") },
        environment());
    // The address is its first line; the daemon prints nothing more there.
    QByteArray address;
    // The line may arrive in pieces, so output is gathered until a newline shows. The loop also
    // stops when the daemon dies or 30 s have passed; an address that is still empty then is the
    // failure.
    const QDeadlineTimer deadline(StartMs);
    while (!address.contains('\n') && m_bus.state() != QProcess::NotRunning
        && !deadline.hasExpired()) {
        m_bus.waitForReadyRead(PollMs * 3);
        address += m_bus.readAllStandardOutput();
    }
    m_busAddress = QString::fromUtf8(address).trimmed();
    if (m_busAddress.isEmpty())
        return (
            *error = failure(QStringLiteral("the bus daemon did not start"), Child::Bus), false);
    // A named connection of its own keeps this apart from QDBusConnection::sessionBus(), which may
    // already be tied to the user's bus.
    m_connectionName
        = QStringLiteral("ezxphone-private-%1").arg(connectionCount.fetchAndAddRelaxed(1));
    if (!QDBusConnection::connectToBus(m_busAddress, m_connectionName).isConnected()) {
        *error = QStringLiteral("cannot reach the phone's bus %1").arg(m_busAddress);
        return false;
    }
    // Qt connects sessionBus() at its first use and keeps that connection, so the new address
    // counts only if this process has not used the session bus before.
    if (m_options.adopt)
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
    return true;
}

bool PrivatePhone::startWindowServer(QString *error)
{
    if (m_options.windowServer.isEmpty())
        return true;
    // Wayland's socket lives in XDG_RUNTIME_DIR: one of the phone's own, for it alone.
    const QString runtime = scratchPath(QStringLiteral("run"));
    if (!QDir().mkpath(runtime)
        || !QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("cannot make the window server's folder %1").arg(runtime);
        return false;
    }
    // environment() adds the Wayland settings only once m_screenSocket is set. The server itself
    // therefore still runs on the offscreen platform, and its runtime folder has to be put in by
    // hand here.
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    launch(m_screen, childName(Child::WindowServer), m_options.windowServer,
        { QStringLiteral("--socket"), QLatin1String(WindowServerSocket) }, env);
    const QStringList channels = { QLatin1String(Ezx::Wire::WindowServerChannel) };
    const auto gone = [this] { return m_screen.state() == QProcess::NotRunning; };
    // The condition also holds for a dead server, so a crash at startup is reported at once and
    // not after 30 s. That is why gone() is asked again afterwards: it tells the two outcomes
    // apart.
    if (!waitUntil([&] { return gone() || ownedBy(channels, m_screen); }, StartMs) || gone()) {
        *error = failure(QStringLiteral("the window server did not start"), Child::WindowServer);
        return false;
    }
    // From here environment() sends programs to the window server. Setting it earlier would point
    // them at a socket that may not exist yet.
    m_screenSocket = QLatin1String(WindowServerSocket);
    return true;
}

bool PrivatePhone::startServe(QString *error)
{
    launch(
        m_serve, childName(Child::Serve), ezxphone(), { QStringLiteral("serve") }, environment());
    // Programs started later count on these channels, so the step waits until all of them belong
    // to the new process.
    const QStringList channels = serveChannels();
    const auto gone = [this] { return m_serve.state() == QProcess::NotRunning; };
    if (!waitUntil([&] { return gone() || ownedBy(channels, m_serve); }, StartMs) || gone()) {
        *error = failure(QStringLiteral("ezxphone serve did not start"), Child::Serve);
        return false;
    }
    return true;
}

bool PrivatePhone::startIdleScreen(QString *error)
{
    // The default is looked for beside the simulator, not beside this program: with ezxphone given
    // as /x/bin/ezxphone it is /x/bin/sorbenix.
    m_idleScreen = m_options.idleScreen.isEmpty()
        ? QFileInfo(ezxphone()).absolutePath() + QLatin1Char('/') + QLatin1String(IdleScreenProgram)
        : m_options.idleScreen;
    m_app = m_options.appName.isEmpty() ? QLatin1String(DefaultApp) : m_options.appName;
    if (!QFileInfo(m_idleScreen).isExecutable()) {
        *error = QStringLiteral("no idle screen: %1 is missing").arg(m_idleScreen);
        return false;
    }
    QProcessEnvironment env = environment();
    if (m_screenSocket.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
            m_options.qtPlatform.isEmpty() ? QLatin1String(DefaultPlatform) : m_options.qtPlatform);
    // environment() takes EZX_APP_NAME out, so the default application needs no variable. Any
    // other name must be passed on, because the wait below looks for channels built from m_app.
    if (m_app != QLatin1String(DefaultApp))
        env.insert(QStringLiteral("EZX_APP_NAME"), m_app);
    launch(m_idle, childName(Child::IdleScreen), m_idleScreen, {}, env);
    // An application takes its own channel and its platform channel before any of its code.
    const QString platformChannel = QLatin1String(Ezx::Wire::PlatformChannelPrefix) + m_app;
    const QStringList channels
        = { QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_app, platformChannel };
    const auto gone = [this] { return m_idle.state() == QProcess::NotRunning; };
    if (!waitUntil([&] { return gone() || ownedBy(channels, m_idle); }, StartMs) || gone()) {
        *error = failure(QStringLiteral("the idle screen did not start"), Child::IdleScreen);
        return false;
    }

    // Once it has sent a picture on request, it has finished starting and takes messages.
    const QString reply = QLatin1String(Ezx::Wire::ScreenReplyChannelPrefix)
        + QStringLiteral("private-phone/") + QUuid::createUuid().toString(QUuid::Id128);
    // The match on the first argument lets through only signals for this reply channel.
    // Disconnecting must repeat exactly the arguments used to connect, so one lambda does both.
    QDBusConnection bus = connection();
    const auto listening = [&](bool on) {
        const QString path = QLatin1String(Ezx::Wire::QCopPath);
        const QString interface = QLatin1String(Ezx::Wire::QCopInterface);
        const QString member = QLatin1String(Ezx::Wire::QCopMember);
        const char *slot = SLOT(qcopMessage(QString, QString, QByteArray));
        return on
            ? bus.connect(QString(), path, interface, member, { reply }, QString(), this, slot)
            : bus.disconnect(QString(), path, interface, member, { reply }, QString(), this, slot);
    };
    // The channel is set, the flag cleared and the listener connected before the request goes out;
    // in another order a quick answer could be missed or wiped. The random id in the name keeps
    // answers meant for others away.
    m_screenReply = reply;
    m_screenAnswered = false;
    listening(true);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The request carries the name of the channel to answer on, written the way QDataStream stores
    // a QString.
    out << reply;
    bus.send(qcopSignal(platformChannel, Ezx::Wire::GrabScreenMessage, data));
    // qcopMessage() sets the flag from the events that waitUntil() runs. The last gone() turns
    // down an answer from a program that has died since.
    const bool answered = waitUntil([&] { return gone() || m_screenAnswered; }, StartMs) && !gone();
    // Before the result is looked at, so the listener goes on failure as well.
    listening(false);
    if (!answered) {
        *error
            = failure(QStringLiteral("the idle screen did not finish starting"), Child::IdleScreen);
        return false;
    }
    return true;
}

bool PrivatePhone::start(QString *error)
{
    // The && chain stops at the first failure, so error holds the reason of the step that failed
    // and no later step runs on missing ground.
    return copy(error) && startBus(error) && startWindowServer(error) && startServe(error)
        && startIdleScreen(error);
}

QProcess *PrivatePhone::startProgram(const QString &program, const QStringList &args, Output output)
{
    // Held by pointer because the vector may move its elements as it grows, while the caller keeps
    // the QProcess it was given. The number in the file name is the size after adding, so the
    // first program writes program-1.out and program-1.err.
    m_programs.push_back(std::make_unique<QProcess>());
    QProcess *process = m_programs.back().get();
    launch(*process, QStringLiteral("program-%1").arg(m_programs.size()), program, args,
        environment(), output);
    return process;
}

void PrivatePhone::stop()
{
    if (m_stopping)
        return;
    // Set before anything is ended: it keeps idleFinished() from reporting an intended end, and
    // makes a second stop() from a slot that runs during the waits return at once. It is never
    // cleared, so a phone is stopped once.
    m_stopping = true;
    // Newest first, since a later program may depend on an earlier one.
    for (auto it = m_programs.rbegin(); it != m_programs.rend(); ++it)
        end(**it, 0);
    if (m_idle.state() != QProcess::NotRunning) {
        // The platform's way to end an application.
        connection().send(qcopSignal(
            QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_app, "quit()", QByteArray()));
        end(m_idle, StopMs);
    }
    end(m_serve, StopMs);
    end(m_screen, StopMs);
    // With the server gone, environment() no longer names its socket.
    m_screenSocket.clear();
    // This side leaves the bus before the daemon is ended, and after the last message has been
    // sent on it.
    if (!m_connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_connectionName.clear();
    }
    end(m_bus, StopMs);
}

QString PrivatePhone::ezxphone() const
{
    return m_options.ezxphone.isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/ezxphone")
        : m_options.ezxphone;
}

QString PrivatePhone::scratchPath(const QString &name) const
{
    // Empty until copy() has made the run folder.
    return m_folder ? m_folder->filePath(name) : QString();
}

// Later inserts replace earlier ones, so the order decides: the owner's variables without the Qt
// settings, then the offscreen default, then Wayland if the server is up, and the owner's extras
// last. Root and bus go in only once known, so the result depends on which steps have been taken.
QProcessEnvironment PrivatePhone::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : UserQtSettings)
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(DefaultPlatform));
    if (!m_root.isEmpty())
        env.insert(QStringLiteral("EZX_ROOT"), m_root);
    if (!m_busAddress.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    if (!m_screenSocket.isEmpty()) {
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratchPath(QStringLiteral("run")));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_screenSocket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        // No title bars, so Qt's Wayland client never loads EGL for its shared-memory buffers.
        env.insert(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QStringLiteral("1"));
    }
    const QProcessEnvironment &extra = m_options.extraEnvironment;
    for (const QString &name : extra.keys())
        env.insert(name, extra.value(name));
    return env;
}

QProcess &PrivatePhone::process(Child child)
{
    // Shares the switch of the const overload. Casting the const away is sound because this object
    // is not const here.
    return const_cast<QProcess &>(std::as_const(*this).process(child));
}

const QProcess &PrivatePhone::process(Child child) const
{
    switch (child) {
    case Child::Bus:
        return m_bus;
    case Child::Serve:
        return m_serve;
    case Child::WindowServer:
        return m_screen;
    case Child::IdleScreen:
        break;
    }
    return m_idle;
}

bool PrivatePhone::isRunning(Child child) const
{
    return process(child).state() != QProcess::NotRunning;
}

QByteArray PrivatePhone::output(Child child) const
{
    return printed(child, false);
}

QByteArray PrivatePhone::errors(Child child) const
{
    return printed(child, true);
}

QStringList PrivatePhone::errorLines(Child child) const
{
    QStringList lines = QString::fromUtf8(errors(child)).split(QLatin1Char('\n'));
    // Text that ends in a newline splits into one empty string too many: "a\nb\n" gives a, b and
    // "". Dropping it leaves two lines, and no lines at all for empty output; blank lines in
    // between stay.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

void PrivatePhone::launch(QProcess &process, const QString &name, const QString &program,
    const QStringList &args, const QProcessEnvironment &env, Output output)
{
    // The channels, files and environment take effect only when the process starts, so all of it
    // is set before start().
    process.setProcessEnvironment(env);
    if (output == Output::Forwarded) {
        // Not the terminal's input: the program runs in a process group of its own.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
    } else {
        // Only in this mode; a forwarded program keeps the owner's working directory, so relative
        // paths in its arguments still hold.
        process.setWorkingDirectory(m_folder ? m_folder->path() : QDir::tempPath());
        process.setStandardInputFile(QProcess::nullDevice());
        // The bus daemon's address is read from its output; it prints nothing else there.
        if (&process != &m_bus)
            process.setStandardOutputFile(scratchPath(name + QStringLiteral(".out")));
        process.setStandardErrorFile(scratchPath(name + QStringLiteral(".err")));
    }
    // Before start(), as it concerns how the child is run. end() relies on each program leading a
    // process group of its own, because it kills by group.
    endWithOwner(process);
    process.start(program, args);
    // The result is not looked at here: a program that could not start is NotRunning, which the
    // waiting steps see at once, and failure() adds the reason from QProcess.
    process.waitForStarted(StartMs);
}

// True when every channel's bus name belongs to exactly this pid, so a name held by another
// program on a shared bus does not count. A wrapper script that runs the real program as its child
// would not pass either, since the pid would be the child's. Asks the daemon once per channel and
// blocks for each answer.
bool PrivatePhone::ownedBy(const QStringList &channels, const QProcess &process) const
{
    QDBusConnectionInterface *daemon = connection().interface();
    if (!daemon || process.processId() <= 0)
        return false;
    for (const QString &channel : channels) {
        const QDBusReply<uint> pid = daemon->servicePid(Ezx::qcopBusName(channel));
        if (!pid.isValid() || qint64(pid.value()) != process.processId())
            return false;
    }
    return true;
}

bool PrivatePhone::waitUntil(const std::function<bool()> &done, int ms) const
{
    const QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so it is looked at least once even with 0 ms.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Handling events is what delivers bus signals and updates the state of a QProcess, and
        // the conditions passed in depend on both. processEvents() returns as soon as nothing is
        // pending, so without the sleep the loop would spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents, PollMs);
        QThread::msleep(PollMs);
    }
    return true;
}

// Tells three cases apart: the program could not be started, it started and ended, or it still
// runs but was not ready in time, which adds nothing to the text. The last three lines of its
// errors follow if there are any.
QString PrivatePhone::failure(const QString &what, Child child) const
{
    const QProcess &child_ = process(child);
    QString text = what;
    if (child_.error() == QProcess::FailedToStart)
        text += QStringLiteral(" (%1: %2)").arg(child_.program(), child_.errorString());
    else if (child_.state() == QProcess::NotRunning)
        text += QStringLiteral(" (it ended)");
    const QString said = lastLines(errors(child), 3);
    if (!said.isEmpty())
        text += QStringLiteral("; it wrote: ") + said;
    return text;
}

void PrivatePhone::end(QProcess &process, int graceMs)
{
    // Taken first, because processId() is 0 once the process has finished and the group could not
    // be named any more.
    const qint64 group = process.processId();
    if (process.state() != QProcess::NotRunning) {
        // Only the idle screen has been sent quit() beforehand, so only it gets time to leave by
        // itself. The wait runs events, unlike waitForFinished() below.
        if (graceMs > 0 && &process == &m_idle)
            waitUntil([&] { return process.state() == QProcess::NotRunning; }, graceMs);
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            // A grace of 0 means no wait before terminate(), not none after it: such a program
            // still has 5 s to react before it is killed.
            if (!process.waitForFinished(graceMs > 0 ? graceMs : StopMs)) {
                process.kill();
                process.waitForFinished(StopMs);
            }
        }
    }
    // What it started itself (a helper program) goes with it.
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
}

QDBusConnection PrivatePhone::connection() const
{
    return m_connectionName.isEmpty() ? QDBusConnection::sessionBus()
                                      : QDBusConnection(m_connectionName);
}

QByteArray PrivatePhone::printed(Child child, bool errors) const
{
    // The folder outlives stop(), so output can still be read then; before copy() there is nothing
    // to read.
    if (!m_folder)
        return QByteArray();
    return fileText(
        scratchPath(childName(child) + (errors ? QStringLiteral(".err") : QStringLiteral(".out"))));
}

void PrivatePhone::qcopMessage(
    const QString &channel, const QString &message, const QByteArray &data)
{
    Q_UNUSED(data);
    // The picture itself is not used: that it came is the proof that the idle screen handles
    // messages.
    if (channel == m_screenReply && message == QLatin1String(Ezx::Wire::ScreenMessage))
        m_screenAnswered = true;
}

void PrivatePhone::idleFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_stopping)
        return;
    QString why = status == QProcess::CrashExit ? QStringLiteral("the idle screen crashed")
                                                : QStringLiteral("the idle screen ended (exit "
                                                                 "code %1)")
                                                      .arg(exitCode);
    // Read from the file rather than from the process, whose error output was sent there by
    // launch().
    const QString said = lastLines(errors(Child::IdleScreen), 5);
    if (!said.isEmpty())
        why += QStringLiteral("; it wrote: ") + said;
    Q_EMIT idleScreenEnded(why);
}

} // namespace Sim
