/*
 * Gates keypad lock changes behind a connection flag that connecting sets and disconnecting
 * clears, with no traffic of their own. Lock and unlock share setLocked(), which stores the new
 * state first and then tells the platform server.
 */
#include "keyboardlockclient.h"

#include "phonestate.h"
#include "platformserver.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeypad, "ezx.phone.keypad", QtInfoMsg)

using namespace Ezx;

bool UTIL_KeyboardLockClient::connectToServer()
{
    m_connected = true;
    return true;
}

bool UTIL_KeyboardLockClient::lockKeyboard()
{
    return setLocked(true);
}

bool UTIL_KeyboardLockClient::unlockKeyboard()
{
    return setLocked(false);
}

void UTIL_KeyboardLockClient::disConnect()
{
    m_connected = false;
}

bool UTIL_KeyboardLockClient::setLocked(bool locked)
{
    if (!m_connected) {
        qCWarning(lcKeypad) << "keypad lock change without a connection to the server";
        return false;
    }
    const bool stored = PhoneState::setNumber(PhoneState::KeypadLock, locked ? 1 : 0);
    PlatformServer::request("keyboardLock(int)", PlatformServer::intArg(locked ? 1 : 0));
    // Reports only the storing; the request has gone out either way.
    return stored;
}
