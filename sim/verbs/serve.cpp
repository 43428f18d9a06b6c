/*
 * Runs the simulated phone's side of the bus until the event loop ends. runServe checks the
 * arguments and the bus, stops if the platform server's channel already has a receiver, and fills
 * in the state file before it builds the PhoneServer, whose constructor starts to listen on the
 * channels. From then on each message passes through received, which formats it, may show a
 * program or send a quit, and prints one line that also tells what was done.
 */
#include "serve.h"

#include "console.h"
#include "helperlinks.h"
#include "messagetext.h"
#include "quitonsignal.h"
#include "registryname.h"
#include "servechannels.h"
#include "verbs.h"

#include "buslosswatcher.h"
#include "devicepath.h"
#include "phonestate.h"
#include "qcopchannel.h"
#include "qcopchannelwatcher.h"
#include "qt2codec.h"
#include "wirenames.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QDataStream>

namespace Sim {

namespace {

// The keys a phone at rest has; their values are the platform's defaults.
const char *const SeededKeys[] = {
    Ezx::PhoneState::Slider,
    Ezx::PhoneState::InCall,
    Ezx::PhoneState::KeypadLock,
    Ezx::PhoneState::Airplane,
    Ezx::PhoneState::AlertStyle,
    Ezx::PhoneState::SpeakerVolume,
    Ezx::PhoneState::Bluetooth,
    Ezx::PhoneState::Imei,
    Ezx::PhoneState::BpVersion,
};

} // namespace

PhoneServer::PhoneServer(QObject *parent)
    : QObject(parent)
    , m_programs(QCoreApplication::applicationDirPath())
{
    for (const QString &channel : serveChannels())
        listen(channel);
}

bool PhoneServer::seedPhoneState()
{
    const ZConfig current(Ezx::PhoneState::filePath(), false);
    const QStringList present = current.keys(QLatin1String(Ezx::PhoneState::Group));
    bool ok = true;
    // Only the missing keys are written, so a value set earlier, such as an open slider, outlives
    // a restart of serve. The write stands before "&& ok", so one failed key does not keep the
    // later ones from being tried.
    for (const char *key : SeededKeys) {
        if (!present.contains(QLatin1String(key)))
            ok = Ezx::PhoneState::setText(key, Ezx::PhoneState::defaultText(key)) && ok;
    }
    // Unlike the keys above, the id is written on every start, even if the file has one.
    return Ezx::PhoneState::setNumber(Ezx::PhoneState::PhonePid, PhoneAppId) && ok;
}

void PhoneServer::listen(const QString &channel)
{
    // The receiver gets this server as its parent. The lambda keeps its own copy of the channel
    // name, because the reference ends with this call and the handler needs the name to tell the
    // channels apart.
    auto *receiver = new QCopChannel(channel, this);
    connect(receiver, &QCopChannel::received, this,
        [this, channel](
            const QByteArray &msg, const QByteArray &data) { received(channel, msg, data); });
}

void PhoneServer::received(const QString &channel, const QByteArray &msg, const QByteArray &data)
{
    QString line = formatMessage(channel, msg, data);
    // The payload is one id in Qt 2's stream format. If registryName answers "unknown", the launch
    // still goes ahead: the printed line keeps that word and the program starter gets "Unknown" as
    // the name.
    if (channel == QLatin1String(Ezx::Wire::LauncherChannel) && msg == "launchApp") {
        QDataStream in(data);
        const QUuid id = Qt2::readUuid(in);
        const QString name = registryName(id);
        line += QLatin1String(" => ") + name;
        const QString shown = m_programs.show(id.toString(),
            name == QLatin1String("unknown") ? QStringLiteral("Unknown") : name,
            { QStringLiteral("--entry"), id.toString() });
        if (!shown.isEmpty())
            line += QLatin1String(", ") + shown;
    } else if (channel == QLatin1String(Ezx::Wire::PlatformServerChannel)
        && !(msg == "killall(QString)")) {
        // A message that showRequest does not handle gives an empty text, and the line is then
        // printed without an arrow.
        const QString shown = showRequest(msg, data);
        if (!shown.isEmpty())
            line += QLatin1String(" => ") + shown;
    } else if (channel == QLatin1String(Ezx::Wire::PlatformServerChannel)
        && msg == "killall(QString)") {
        QDataStream in(data);
        const QString name = Qt2::readString(in);
        // An empty name would leave only the channel prefix as the target, so nothing is sent and
        // the message is merely printed.
        if (!name.isEmpty()) {
            const QString target = QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + name;
            QCopChannel::send(target, "quit()");
            line += QLatin1String(" => quit() to ") + target;
        }
    }
    printLine(line);
}

// Matches the full signature, parameter types included, and reads the arguments in the order they
// were written. An empty result means that there is nothing to add to the line, either because the
// message is not one of these three or because the action was empty.
QString PhoneServer::showRequest(const QByteArray &msg, const QByteArray &data)
{
    QDataStream in(data);
    if (msg == "invokeAction(QString)") {
        const QString action = Qt2::readString(in);
        if (action.isEmpty())
            return QString();
        // Only the name changes here: for "TakingPhoto" the program is shown as "Camera", but its
        // key stays "action:TakingPhoto" and --action still gets the word from the message.
        const QString name
            = action == QLatin1String("TakingPhoto") ? QStringLiteral("Camera") : action;
        return m_programs.show(
            QLatin1String("action:") + action, name, { QStringLiteral("--action"), action });
    }
    if (msg == "composeMsg(QString,QString)") {
        // The signature has two strings; the first alone is read and handed to the program.
        const QString to = Qt2::readString(in);
        return m_programs.show(QStringLiteral("compose"), QStringLiteral("New message"),
            { QStringLiteral("--message"), to });
    }
    if (msg == "makeCall(QString)") {
        const QString number = Qt2::readString(in);
        return m_programs.show(
            QStringLiteral("call"), QStringLiteral("Call"), { QStringLiteral("--call"), number });
    }
    return QString();
}

int runServe(const QStringList &args)
{
    const QString verb = QStringLiteral("serve");
    if (!args.isEmpty())
        return usageError(verb, QStringLiteral("takes no arguments"));
    if (!requireBus(verb))
        return ExitFailed;
    // Asked before the state is seeded, so a second serve on the same bus ends without touching
    // the state file, and before the PhoneServer below registers these channels itself.
    if (QCopChannel::isRegistered(QLatin1String(Ezx::Wire::PlatformServerChannel)))
        return failure(verb, QStringLiteral("another simulator already serves this bus"));
    if (!PhoneServer::seedPhoneState())
        return failure(verb,
            QStringLiteral("cannot write the phone state %1").arg(Ezx::PhoneState::filePath()));

    // The phone's stand-ins follow the window server, which may start after serve or end.
    const QString programs = QCoreApplication::applicationDirPath();
    QCopChannelWatcher windowServer(QString::fromLatin1(Ezx::Wire::WindowServerChannel));
    // Holds verb and programs by reference; both are declared before the watcher that calls it, so
    // they outlive the watcher.
    const auto followWindowServer = [&verb, &programs](bool runs) {
        HelperLinks::install(programs, runs);
        printError(verb,
            runs ? QStringLiteral("the phone's window server shows the programs it starts")
                 : QStringLiteral("no window server: launches are only printed"));
    };
    QObject::connect(&windowServer, &QCopChannelWatcher::registeredChanged, followWindowServer);

    QuitOnSignal quitOnSignal;
    BusLossWatcher busLoss;
    QObject::connect(&busLoss, &BusLossWatcher::lost, [&verb] {
        printError(verb, QStringLiteral("the bus is gone; the phone stops"));
        // exec() then returns 1, which the last line of this function turns into ExitFailed.
        QCoreApplication::exit(1);
    });
    PhoneServer server;
    printError(verb, QStringLiteral("serving; the phone is %1").arg(Ezx::deviceRoot()));
    // The signal reports changes only, so the state at the start is applied by hand.
    followWindowServer(windowServer.isRegistered());
    return QCoreApplication::exec() == 0 ? ExitOk : ExitFailed;
}

} // namespace Sim
