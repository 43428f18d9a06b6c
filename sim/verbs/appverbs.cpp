// app start|stop NAME: a simulated application on its channel "EZX/Application/NAME".

#include "argcodec.h"
#include "console.h"
#include "messagetext.h"
#include "queuefile.h"
#include "quitonsignal.h"
#include "verbs.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace Sim {

namespace {

// The longest stopApp() waits for the channel to become free, in milliseconds; with a look every
// 50 ms that is about 100 looks.
constexpr int StopWaitMs = 5000;

QString channelOf(const QString &name)
{
    return QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + name;
}

// Plays the application in the foreground: it returns after a quit(), queued or live, or when the
// event loop is ended otherwise. The channel must be free at the start, because a receiver already
// there means the application is running.
int startApp(const QString &name)
{
    const QString verb = QStringLiteral("app start");
    if (!requireBus(verb))
        return ExitFailed;
    const QString channel = channelOf(name);
    if (QCopChannel::isRegistered(channel))
        return failure(verb, QStringLiteral("%1 already has a receiver").arg(channel));

    QuitOnSignal quitOnSignal;
    // The receiver first: from now on senders see the application and no longer queue for it.
    QCopChannel receiver(channel);
    QObject::connect(&receiver, &QCopChannel::received,
        [channel](const QByteArray &msg, const QByteArray &data) {
            printLine(formatMessage(channel, msg, data));
            if (msg == "quit()")
                QCoreApplication::quit();
        });
    printError(verb, QStringLiteral("%1 runs on %2").arg(name, channel));

    // Read after the receiver is registered. The other way round, a message queued between the two
    // steps would stay in the file unseen. A queue that cannot be read is reported, and the
    // application runs on without it.
    QList<QueuedMessage> queued;
    QString error;
    if (!takeQueue(name, &queued, &error))
        printError(verb, error);
    bool quitQueued = false;
    for (const QueuedMessage &m : queued) {
        printLine(QStringLiteral("queued ")
            + formatMessage(QString::fromUtf8(m.channel), m.message, m.data));
        quitQueued = quitQueued || m.message == "quit()";
    }
    // A queued quit() is remembered and not acted on in the loop, so messages queued behind it are
    // still taken and printed. It has to end the run by returning: QCoreApplication::quit() does
    // nothing before exec() has started.
    if (quitQueued)
        return ExitOk;
    return QCoreApplication::exec() == 0 ? ExitOk : ExitFailed;
}

// Sends quit() and judges by the channel alone whether the application obeyed, so a program that
// drops its receiver counts as stopped even if its process lives a little longer.
int stopApp(const QString &name)
{
    const QString verb = QStringLiteral("app stop");
    if (!requireBus(verb))
        return ExitFailed;
    const QString channel = channelOf(name);
    if (!QCopChannel::isRegistered(channel))
        return failure(verb, QStringLiteral("no application %1 is running").arg(name));
    QCopChannel::send(channel, "quit()");

    // Wait, without blocking the bus, until the application has let go of its channel.
    QDeadlineTimer deadline(StopWaitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!QCopChannel::isRegistered(channel) || deadline.hasExpired())
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    // The loop ends for either of two reasons, a free channel or the time limit, and does not say
    // which. Asking once more tells them apart, and an application that went at the last moment
    // still counts as stopped.
    if (QCopChannel::isRegistered(channel))
        return failure(verb, QStringLiteral("%1 still runs after quit()").arg(name));
    return ExitOk;
}

} // namespace

int runApp(const QStringList &args)
{
    const QString verb = QStringLiteral("app");
    if (args.size() != 2)
        return usageError(verb, QStringLiteral("needs start|stop and a NAME"));
    const QString &name = args.at(1);
    // The name becomes part of a channel name and selects the message queue, so it is checked
    // before either is touched, and before the start or stop word is looked at.
    if (const std::optional<QString> problem = appNameProblem(name))
        return usageError(verb, *problem);
    if (args.at(0) == QLatin1String("start"))
        return startApp(name);
    if (args.at(0) == QLatin1String("stop"))
        return stopApp(name);
    return usageError(verb, QStringLiteral("'%1' is not start|stop").arg(args.at(0)));
}

} // namespace Sim
