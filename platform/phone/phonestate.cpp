/*
 * Reads and writes single values of the phone state file, with built-in defaults for a phone at
 * rest. Readers look the key up in the defaults table first and pass the result to ZConfig as the
 * fallback. Numbers are stored as decimal text through setText().
 */
#include "phonestate.h"

#include "devicepath.h"
#include "zconfig.h"

#include <QLatin1String>

#include <cstring>

namespace Ezx::PhoneState {

namespace {

struct Default
{
    const char *key;
    const char *value;
};

// A phone at rest: slider closed, no call, keypad unlocked, radios as shipped.
constexpr Default Defaults[] = {
    { Slider, "1" },
    { InCall, "0" },
    { KeypadLock, "0" },
    { Airplane, "0" },
    { AlertStyle, "0" },
    { SpeakerVolume, "4" },
    { Bluetooth, "0" },
    { Imei, "354806001234567" },
    { BpVersion, "R4513_G_08.B7.E0R" },
};

// Compares the key's characters, not its address, so any equal string matches. nullptr means that
// the table has no such key.
const char *defaultOf(const char *key)
{
    for (const Default &d : Defaults) {
        if (std::strcmp(d.key, key) == 0)
            return d.value;
    }
    return nullptr;
}

QString group()
{
    return QLatin1String(Group);
}

} // namespace

QString filePath()
{
    return devicePath(QLatin1String(FilePath));
}

QString defaultText(const char *key)
{
    const char *value = defaultOf(key);
    return value ? QLatin1String(value) : QString();
}

int number(const char *key, int def)
{
    // The table wins over the caller's def: number(SpeakerVolume, 7) gives 4 when the key is
    // missing.
    if (const char *value = defaultOf(key))
        def = QByteArray(value).toInt();
    const ZConfig config(filePath(), false);
    return config.readNumEntry(group(), QLatin1String(key), def);
}

QString text(const char *key, const QString &def)
{
    const char *value = defaultOf(key);
    const ZConfig config(filePath(), false);
    return config.readEntry(group(), QLatin1String(key), value ? QString::fromLatin1(value) : def);
}

bool setNumber(const char *key, int value)
{
    return setText(key, QString::number(value));
}

bool setText(const char *key, const QString &value)
{
    ZConfig config(filePath());
    return config.writeEntry(group(), QLatin1String(key), value);
}

} // namespace Ezx::PhoneState
