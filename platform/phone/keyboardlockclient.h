#pragma once
// A client of the platform's keypad-lock server. Callers connect, act and disconnect; the lock
// stays as set after the client goes. Acting without a connection does nothing.

class UTIL_KeyboardLockClient
{
public:
    bool connectToServer();
    bool lockKeyboard();
    bool unlockKeyboard();
    void disConnect();

private:
    bool setLocked(bool locked);

    bool m_connected = false;
};
