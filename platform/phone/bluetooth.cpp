#include "bluetooth.h"

#include "devicepath.h"
#include "phonestate.h"
#include "platformserver.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBluetooth, "ezx.phone.bluetooth", QtInfoMsg)

using namespace Ezx;

namespace {

constexpr char MarkerFile[] = "/tmp/BT.on";

} // namespace

int BT_PowerOn()
{
    bool ok = PhoneState::setNumber(PhoneState::Bluetooth, 1);
    QFile marker(devicePath(QLatin1String(MarkerFile)));
    if (!marker.open(QIODevice::WriteOnly)) {
        qCWarning(lcBluetooth) << "cannot create" << marker.fileName() << marker.errorString();
        ok = false;
    }
    PlatformServer::request("bluetooth(int)", PlatformServer::intArg(1));
    return ok ? 0 : -1;
}

int MBTAPI_CTRL_PowerOff()
{
    const bool ok = PhoneState::setNumber(PhoneState::Bluetooth, 0);
    PlatformServer::request("bluetooth(int)", PlatformServer::intArg(0));
    return ok ? 0 : -1;
}
