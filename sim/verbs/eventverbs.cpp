// lcd, notify and hardkey: broadcasts of the platform's own events.

#include "argcodec.h"
#include "console.h"
#include "verbs.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QDataStream>
#include <QIODevice>

namespace Sim {

namespace {

// Sends without asking whether anybody listens, so success means that the message was handed to
// the bus, not that a program acted on it. Without data, as for the LCD messages, an empty byte
// array goes along.
int broadcast(const QString &verb, const char *channel, const QByteArray &msg,
    const QByteArray &data = QByteArray())
{
    if (!requireBus(verb))
        return ExitFailed;
    QCopChannel::send(QLatin1String(channel), msg, data);
    flushBus();
    return ExitOk;
}

// Packs the two arguments of a message as QDataStream writes them, eight bytes with the highest
// byte of each number first: 3 and 2 become 00 00 00 03 00 00 00 02. The receiver reads them in
// the same order, so first and second must not be swapped.
QByteArray twoInts(qint32 first, qint32 second)
{
    QByteArray data;
    QDataStream(&data, QIODevice::WriteOnly) << first << second;
    return data;
}

} // namespace

int runLcd(const QStringList &args)
{
    const QString verb = QStringLiteral("lcd");
    if (args.size() != 1)
        return usageError(verb, QStringLiteral("needs one argument: on|off"));
    if (args.first() == QLatin1String("on"))
        return broadcast(verb, Ezx::Wire::SystemChannel, "LCDOn");
    if (args.first() == QLatin1String("off"))
        return broadcast(verb, Ezx::Wire::SystemChannel, "LCDOff");
    return usageError(verb, QStringLiteral("'%1' is not on|off").arg(args.first()));
}

// TYPE is turned into a number first, then VALUE, and both must be 0 or more. "notify add messages
// 2" sends 3 and 2 with addItem(int,...); "notify remove calls" sends 0 and 0 with
// removeItem(int,int).
int runNotify(const QStringList &args)
{
    const QString verb = QStringLiteral("notify");
    if (args.size() != 2 && args.size() != 3)
        return usageError(verb, QStringLiteral("needs add|remove, a TYPE and an optional VALUE"));
    const QString &action = args.at(0);
    if (action != QLatin1String("add") && action != QLatin1String("remove"))
        return usageError(verb, QStringLiteral("'%1' is not add|remove").arg(action));
    // The notification server's item types: 0 a missed call, 3 an unread message.
    std::optional<qint32> type;
    if (args.at(1) == QLatin1String("calls"))
        type = 0;
    else if (args.at(1) == QLatin1String("messages"))
        type = 3;
    else
        type = parseInt(args.at(1));
    // The words give fixed numbers that pass; this catches text that parseInt() refuses and
    // numbers below 0. After it, *type can be read freely.
    if (!type || *type < 0)
        return usageError(
            verb, QStringLiteral("'%1' is not calls, messages or a number from 0").arg(args.at(1)));
    // Without a VALUE the type goes twice, as the idle screen's own withdrawals do.
    std::optional<qint32> value = type;
    if (args.size() == 3)
        value = parseInt(args.at(2));
    // Can fail only when a VALUE was given, since without one the value is the type, already found
    // to be 0 or more. That is why args.at(2) may be read here.
    if (!value || *value < 0)
        return usageError(verb, QStringLiteral("'%1' is not a count from 0").arg(args.at(2)));
    const QByteArray msg
        = action == QLatin1String("add") ? "addItem(int,...)" : "removeItem(int,int)";
    return broadcast(verb, Ezx::Wire::NotificationChannel, msg, twoInts(*type, *value));
}

int runHardkey(const QStringList &args)
{
    const QString verb = QStringLiteral("hardkey");
    if (args.size() != 2)
        return usageError(verb, QStringLiteral("needs a CODE and a STATE"));
    const std::optional<qint32> code = parseInt(args.at(0));
    // The minus sign is looked for in the text and not in the number, so a code that parseInt()
    // returns as negative from text without a sign is still accepted.
    if (!code || args.at(0).startsWith(QLatin1Char('-')))
        return usageError(verb, QStringLiteral("'%1' is not a key code").arg(args.at(0)));
    // Compared as text, so "01" or "0x1" is refused, and the toInt() below can only give 0 or 1.
    if (args.at(1) != QLatin1String("0") && args.at(1) != QLatin1String("1"))
        return usageError(
            verb, QStringLiteral("'%1' is not 1 (press) or 0 (release)").arg(args.at(1)));
    return broadcast(
        verb, Ezx::Wire::HardKeyChannel, "keyMsg(int,int)", twoInts(*code, args.at(1).toInt()));
}

} // namespace Sim
