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

namespace {

// A burst of one message, for the soak and for anyone trying the idle screen's limits.
constexpr int MaxRepeat = 1000000;

// Checks everything that can be checked without a bus first, so a mistake in the arguments is
// reported as one even when no bus is there. The ARGs are encoded once and the same bytes go out
// with each repeat.
int send(const QString &verb, const QStringList &args, int repeat)
{
    if (args.size() < 2)
        return usageError(verb, QStringLiteral("needs a CHANNEL and a MESSAGE"));
    if (const std::optional<QString> problem = channelProblem(args.at(0)))
        return usageError(verb, *problem);
    if (args.at(1).isEmpty())
        return usageError(verb, QStringLiteral("the MESSAGE is empty"));
    QString error;
    const std::optional<QByteArray> data = encodeArgs(args.mid(2), &error);
    if (!data)
        return usageError(verb, error);
    if (!requireBus(verb))
        return ExitFailed;
    for (int i = 0; i < repeat; ++i) {
        QCopChannel::send(args.at(0), args.at(1).toUtf8(), *data);
        // The connection writes from the event loop: a turn now and then keeps a burst moving.
        if (i % 256 == 255)
            QCoreApplication::processEvents();
    }
    // The last turn of the event loop may lie up to 255 messages back, and a short burst has had
    // none: with a repeat of 1000 the turns come after messages 256, 512 and 768. The rest must
    // leave before the process ends.
    flushBus();
    return ExitOk;
}

} // namespace

int runSend(const QStringList &args)
{
    const QString verb = QStringLiteral("send");
    QStringList rest = args;
    int repeat = 1;
    // The option may stand anywhere among the arguments. It is taken out together with its number,
    // so that send() finds CHANNEL and MESSAGE at positions 0 and 1: "CH MSG --repeat 3 int:1"
    // leaves "CH MSG int:1". Only the first --repeat is treated this way.
    if (const qsizetype at = rest.indexOf(QStringLiteral("--repeat")); at >= 0) {
        bool ok = false;
        // value() gives an empty string when --repeat is the last word; toInt() then fails and the
        // usage error follows, where at() would run past the end of the list.
        repeat = rest.value(at + 1).toInt(&ok);
        if (!ok || repeat < 1 || repeat > MaxRepeat)
            return usageError(
                verb, QStringLiteral("--repeat needs a number from 1 to %1").arg(MaxRepeat));
        rest.remove(at, 2);
    }
    return send(verb, rest, repeat);
}

// Each channel is checked before the bus is needed, so one bad name stops the whole watch. An
// empty list passes the loop untouched and means every channel.
int runWatch(const QStringList &args)
{
    const QString verb = QStringLiteral("watch");
    for (const QString &channel : args) {
        if (const std::optional<QString> problem = channelProblem(channel))
            return usageError(verb, *problem);
    }
    if (!requireBus(verb))
        return ExitFailed;
    QuitOnSignal quitOnSignal;
    BusMonitor monitor;
    // Connected before watch() is called, so no message can arrive without a handler. The monitor
    // is a local object and must outlive exec(), since the connection ends with it.
    QObject::connect(&monitor, &BusMonitor::message,
        [](const QString &channel, const QByteArray &msg, const QByteArray &data) {
            printLine(formatMessage(channel, msg, data));
        });
    if (!monitor.watch(args))
        return failure(verb, QStringLiteral("cannot watch the session bus"));
    printError(verb,
        args.isEmpty() ? QStringLiteral("watching every channel")
                       : QStringLiteral("watching ") + args.join(QLatin1String(", ")));
    return QCoreApplication::exec() == 0 ? ExitOk : ExitFailed;
}

} // namespace Sim
