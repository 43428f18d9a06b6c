#include "console.h"

#include "printable.h"
#include "qcopbus.h"
#include "qcopchannel.h"

#include <cstdio>

namespace Sim {

void printLine(const QString &line)
{
    // Lines quote files and bus messages: their control bytes never reach the terminal raw.
    const QByteArray bytes = Ezx::printable(line, Ezx::Lines::Keep).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printError(const QString &verb, const QString &message)
{
    const QString who
        = verb.isEmpty() ? QStringLiteral("ezxphone") : QStringLiteral("ezxphone ") + verb;
    const QByteArray bytes
        = Ezx::printable(who + QLatin1String(": ") + message, Ezx::Lines::Keep).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int usageError(const QString &verb, const QString &message)
{
    printError(verb, message);
    const QString help = verb.isEmpty() ? QStringLiteral("ezxphone --help")
                                        : QStringLiteral("ezxphone %1 --help").arg(verb);
    const QByteArray hint = QStringLiteral("Try '%1'.\n").arg(help).toUtf8();
    std::fwrite(hint.constData(), 1, size_t(hint.size()), stderr);
    return ExitUsage;
}

int failure(const QString &verb, const QString &message)
{
    printError(verb, message);
    return ExitFailed;
}

bool requireBus(const QString &verb)
{
    // On the connection the verb's messages then take: a check on a connection of its own would
    // cost a second connection to the bus daemon.
    QString error;
    if (Ezx::QCopBus::reachable(&error))
        return true;
    printError(verb,
        QStringLiteral("no phone to talk to: no D-Bus session bus (%1) and no ./run phone is "
                       "running; start one with ./run")
            .arg(error));
    return false;
}

void flushBus()
{
    // isRegistered() asks the bus daemon and waits for the answer, on the connection that
    // carries our messages; the daemon answers after it has taken everything sent before.
    QCopChannel::isRegistered(QStringLiteral("ezxphone/flush"));
}

} // namespace Sim
