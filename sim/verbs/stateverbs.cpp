// state, slider, call, airplane, bluetooth, keypadlock and memory: the phone state file (and
// the kernel's memory file), and who is told about a change.

#include "console.h"
#include "phonememory.h"
#include "platformchannels.h"
#include "verbs.h"

#include "devicefile.h"
#include "devicepath.h"
#include "phonestate.h"
#include "qcopchannel.h"
#include "wirenames.h"
#include "zconfig.h"

#include <QDataStream>
#include <QFile>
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
    const int index = int(choices.indexOf(args.first()));
    if (index < 0)
        usageError(verb, QStringLiteral("'%1' is not %2").arg(args.first(), expected));
    return index;
}

int setState(const QString &verb, const char *key, int value)
{
    if (!Ezx::PhoneState::setNumber(key, value))
        return failure(verb,
            QStringLiteral("cannot write the phone state %1").arg(Ezx::PhoneState::filePath()));
    return ExitOk;
}

// The Bluetooth service's marker: while it is a file, the phone counts the radio as on.
constexpr char BluetoothMarker[] = "/tmp/BT.on";

// Tells every application that listens on its platform channel.
void tellApplications(const QByteArray &msg, int value)
{
    QByteArray data;
    QDataStream(&data, QIODevice::WriteOnly) << qint32 { value };
    for (const QString &channel : Ezx::listeningPlatformChannels())
        QCopChannel::send(channel, msg, data);
    flushBus();
}

} // namespace

int runState(const QStringList &args)
{
    const QString verb = QStringLiteral("state");
    if (!args.isEmpty())
        return usageError(verb, QStringLiteral("takes no arguments"));
    const QString path = Ezx::PhoneState::filePath();
    if (!QFileInfo::exists(path))
        return failure(verb,
            QStringLiteral("no phone state yet at %1 ('ezxphone serve' makes one)").arg(path));
    const ZConfig config(path, false);
    const QString group = QLatin1String(Ezx::PhoneState::Group);
    for (const QString &key : config.keys(group))
        printLine(key + QLatin1String(" = ") + config.readEntry(group, key));
    // The idle screen's menu follows the marker, not the radio: both are shown.
    const QFileInfo marker(Ezx::devicePath(QLatin1String(BluetoothMarker)));
    printLine(QLatin1String(BluetoothMarker) + QLatin1String(" = ")
        + QLatin1String(marker.isFile() ? "present"
                : marker.exists()       ? "not a file"
                                        : "absent"));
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
    if (const int status = setState(verb, Ezx::PhoneState::Slider, closed); status != ExitOk)
        return status;
    tellApplications("sliderStatusChanged(int)", closed);
    return ExitOk;
}

int runCall(const QStringList &args)
{
    const QString verb = QStringLiteral("call");
    const int index = choice(verb, args, { QStringLiteral("end"), QStringLiteral("start") });
    return index < 0 ? ExitUsage : setState(verb, Ezx::PhoneState::InCall, index);
}

int runAirplane(const QStringList &args)
{
    const QString verb = QStringLiteral("airplane");
    const int index = choice(verb, args, { QStringLiteral("off"), QStringLiteral("on") });
    return index < 0 ? ExitUsage : setState(verb, Ezx::PhoneState::Airplane, index);
}

int runBluetooth(const QStringList &args)
{
    const QString verb = QStringLiteral("bluetooth");
    const int on = choice(verb, args, { QStringLiteral("off"), QStringLiteral("on") });
    if (on < 0)
        return ExitUsage;
    // As the phone's Bluetooth service does: the marker file follows the radio. A marker that
    // cannot follow leaves the radio as it was.
    const QString marker = Ezx::devicePath(QLatin1String(BluetoothMarker));
    if (on == 1 && !Ezx::DeviceFile::isRegular(marker)) {
        // Made the way the platform makes it: never through a link planted in its place.
        QString error;
        if (Ezx::DeviceFile::writeTarget(marker, Ezx::DeviceFile::Folders::Create).isEmpty()
            || !Ezx::DeviceFile::replace(marker, QByteArray(), false, &error))
            return failure(verb, QStringLiteral("cannot create %1: %2").arg(marker, error));
    } else if (on == 0 && QFileInfo(marker).isFile() && !QFile::remove(marker)) {
        return failure(verb, QStringLiteral("cannot remove %1").arg(marker));
    }
    return setState(verb, Ezx::PhoneState::Bluetooth, on);
}

int runKeypadLock(const QStringList &args)
{
    const QString verb = QStringLiteral("keypadlock");
    const int locked = choice(verb, args, { QStringLiteral("off"), QStringLiteral("on") });
    if (locked < 0)
        return ExitUsage;
    // The applications must redraw what the lock screen covered: without a bus, change nothing.
    if (!requireBus(verb))
        return ExitFailed;
    if (const int status = setState(verb, Ezx::PhoneState::KeypadLock, locked); status != ExitOk)
        return status;
    tellApplications("keypadLockChanged(int)", locked);
    return ExitOk;
}

int runMemory(const QStringList &args)
{
    const QString verb = QStringLiteral("memory");
    if (args.isEmpty() || args.size() > 2)
        return usageError(verb, QStringLiteral("needs FREE_KB and optionally SWAP_KB"));
    qint64 kb[2] = { 0, DemoSwapKb };
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        kb[i] = args.at(i).toLongLong(&ok, 10);
        // Seven digits are what the idle screen reads of a figure.
        if (!ok || kb[i] < 0 || kb[i] > 9999999)
            return usageError(verb,
                QStringLiteral("'%1' is not a number of kB from 0 to 9999999").arg(args.at(i)));
    }
    QString error;
    if (!writePhoneMemInfo(kb[0], kb[1], &error))
        return failure(verb, error);
    // The idle screen reads the file at its next clock tick.
    return ExitOk;
}

} // namespace Sim
