// send and watch: speaking and watching the QCop bus directly.

#include "argcodec.h"
#include "busmonitor.h"
#include "console.h"
#include "messagetext.h"
#include "quitonsignal.h"
#include "verbs.h"

#include "qcopchannel.h"

#include <QCoreApplication>

namespace Sim {

// Takes the channel, the message and then the arguments to encode. Words are checked before the
// bus is contacted, so a usage error shows even when no bus is running.
int runSend(const QStringList &args)
{
    const QString verb = QStringLiteral("send");
    if (args.size() < 2)
        return usageError(verb, QStringLiteral("needs a CHANNEL and a MESSAGE"));
    if (args.at(1).isEmpty())
        return usageError(verb, QStringLiteral("the MESSAGE is empty"));
    QString error;
    // With only a channel and a message this passes an empty list to the encoder.
    const std::optional<QByteArray> data = encodeArgs(args.mid(2), &error);
    if (!data)
        return usageError(verb, error);
    if (!requireBus(verb))
        return ExitFailed;
    QCopChannel::send(args.at(0), args.at(1).toUtf8(), *data);
    // No event loop runs in this verb, so the flush stands between sending and returning.
    flushBus();
    return ExitOk;
}

int runWatch(const QStringList &args)
{
    const QString verb = QStringLiteral("watch");
    if (!requireBus(verb))
        return ExitFailed;
    QuitOnSignal quitOnSignal;
    BusMonitor monitor;
    // Connected before watch() starts, so that no early message goes unprinted.
    QObject::connect(&monitor, &BusMonitor::message,
        [](const QString &channel, const QByteArray &msg, const QByteArray &data) {
            printLine(formatMessage(channel, msg, data));
        });
    if (!monitor.watch(args))
        return failure(verb, QStringLiteral("cannot watch the session bus"));
    // Goes through printError, which keeps this note apart from the messages printed with
    // printLine.
    printError(verb,
        args.isEmpty() ? QStringLiteral("watching every channel")
                       : QStringLiteral("watching ") + args.join(QLatin1String(", ")));
    return QCoreApplication::exec() == 0 ? ExitOk : ExitFailed;
}

} // namespace Sim
