/*
 * Switches Bluetooth by storing 1 or 0 in the phone state and then sending the same number to the
 * platform server. The result, 0 or -1, covers only the local steps, not the request.
 */
#include "bluetooth.h"

#include "devicefile.h"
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
    const QString marker = devicePath(QLatin1String(MarkerFile));
    QString error;
    // An existing marker is left untouched. Failing to create one turns the result into -1, but
    // the request still goes out.
    if (!DeviceFile::isRegular(marker)
        && !DeviceFile::replace(marker, QByteArray(), false, &error)) {
        qCWarning(lcBluetooth) << "cannot create" << marker << error;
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
