// state, slider, call and airplane: the phone state file, and who is told about a change.

#include "console.h"
#include "platformchannels.h"
#include "verbs.h"

#include "phonestate.h"
#include "qcopchannel.h"
#include "wirenames.h"
#include "zconfig.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>

namespace Sim {

namespace {

// The one argument of an on/off style verb: the index of the word in choices, or -1 (with the
// usage error already printed).
int choice(const QString &verb, const QStringList &args, const QStringList &choices)
{
    const QString expected = choices.join(QLatin1Char('|'));
    if (args.size() != 1) {
        usageError(verb, QStringLiteral("needs one argument: %1").arg(expected));
        return -1;
    }
    // The match is exact and case counts, so "Open" is refused. The position found doubles as the
    // number the callers store, which makes the order of the words they pass part of the meaning:
    // swapping two words would swap the states.
    const int index = int(choices.indexOf(args.first()));
    if (index < 0)
        usageError(verb, QStringLiteral("'%1' is not %2").arg(args.first(), expected));
    return index;
}

// Changes the file and nothing else; a caller whose change must be heard at once sends the message
// itself, as runSlider() does. The result is already an exit code, so callers can hand it on.
int setState(const QString &verb, const char *key, int value)
{
    if (!Ezx::PhoneState::setNumber(key, value))
        return failure(verb,
            QStringLiteral("cannot write the phone state %1").arg(Ezx::PhoneState::filePath()));
    return ExitOk;
}

} // namespace

int runState(const QStringList &args)
{
    const QString verb = QStringLiteral("state");
    if (!args.isEmpty())
        return usageError(verb, QStringLiteral("takes no arguments"));
    const QString path = Ezx::PhoneState::filePath();
    // Tested before the file is opened, so that a phone without a state is reported as such and
    // not shown as an empty list.
    if (!QFileInfo::exists(path))
        return failure(verb,
            QStringLiteral("no phone state yet at %1 ('ezxphone serve' makes one)").arg(path));
    const ZConfig config(path, false);
    const QString group = QLatin1String(Ezx::PhoneState::Group);
    for (const QString &key : config.keys(group))
        printLine(key + QLatin1String(" = ") + config.readEntry(group, key));
    return ExitOk;
}

int runSlider(const QStringList &args)
{
    const QString verb = QStringLiteral("slider");
    const int index = choice(verb, args, { QStringLiteral("open"), QStringLiteral("close") });
    if (index < 0)
        return ExitUsage;
    // The applications must hear of it: without a bus, change nothing.
    if (!requireBus(verb))
        return ExitFailed;
    const int closed = index; // Slider: 1 closed, 0 open
    // The file changes before the message goes out, so an application that reads the state on
    // hearing of it finds the new value. When the write fails, nobody is told.
    if (const int status = setState(verb, Ezx::PhoneState::Slider, closed); status != ExitOk)
        return status;
    // The argument travels as a QDataStream integer, four bytes with the highest first: "slider
    // close" sends 00 00 00 01. The cast to qint32 fixes that width whatever the size of int.
    QByteArray data;
    QDataStream(&data, QIODevice::WriteOnly) << qint32(closed);
    for (const QString &channel : Sim::listeningPlatformChannels())
        QCopChannel::send(channel, "sliderStatusChanged(int)", data);
    flushBus();
    return ExitOk;
}

// "end" stands before "start" so that the index is the value stored: "call start" writes 1. No bus
// is needed, because no message is sent from here.
int runCall(const QStringList &args)
{
    const QString verb = QStringLiteral("call");
    const int index = choice(verb, args, { QStringLiteral("end"), QStringLiteral("start") });
    return index < 0 ? ExitUsage : setState(verb, Ezx::PhoneState::InCall, index);
}

// Works as runCall() does, with off as 0 and on as 1. A wrong word returns before setState(), so
// the file keeps its value.
int runAirplane(const QStringList &args)
{
    const QString verb = QStringLiteral("airplane");
    const int index = choice(verb, args, { QStringLiteral("off"), QStringLiteral("on") });
    return index < 0 ? ExitUsage : setState(verb, Ezx::PhoneState::Airplane, index);
}

} // namespace Sim
