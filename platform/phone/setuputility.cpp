/*
 * Reads phone settings from the phone state and changes them in two steps: store the value, then
 * send it to the platform server. The setters return the result of the storing alone.
 */
#include "setuputility.h"

#include "phonestate.h"
#include "platformserver.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSetup, "ezx.phone.setup", QtInfoMsg)

using namespace Ezx;

bool SETUP_Utility::isAirplaneModeOn()
{
    return PhoneState::number(PhoneState::Airplane) != 0;
}

bool SETUP_Utility::setAirplaneMode(bool on)
{
    const bool stored = PhoneState::setNumber(PhoneState::Airplane, on ? 1 : 0);
    PlatformServer::request("airplaneMode(int)", PlatformServer::intArg(on ? 1 : 0));
    return stored;
}

bool SETUP_Utility::setSpeakerVolume(int level)
{
    // Checked before either step, so a refused level leaves the state as it was and sends no
    // request.
    if (level < 0 || level > 7) {
        qCWarning(lcSetup) << "speaker volume out of range:" << level;
        return false;
    }
    const bool stored = PhoneState::setNumber(PhoneState::SpeakerVolume, level);
    PlatformServer::request("speakerVolume(int)", PlatformServer::intArg(level));
    return stored;
}

void SETUP_Utility::getAlertStyle(ENUM_ALERT_STYLE &style)
{
    // The number is not checked here: a stored 9 reaches the caller as 9, which matches none of
    // the named styles.
    style = ENUM_ALERT_STYLE(PhoneState::number(PhoneState::AlertStyle));
}

bool SETUP_Utility::setActiveAlertStyle(ENUM_ALERT_STYLE style)
{
    // The comparison relies on RING being the lowest style and SILENT the highest.
    if (style < ALERT_STYLE_RING || style > ALERT_STYLE_SILENT) {
        qCWarning(lcSetup) << "alert style out of range:" << int(style);
        return false;
    }
    const bool stored = PhoneState::setNumber(PhoneState::AlertStyle, style);
    PlatformServer::request("alertStyle(int)", PlatformServer::intArg(style));
    return stored;
}
