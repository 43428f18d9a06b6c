#include "phonestate.h"

#include "devicepath.h"
#include "filestamp.h"
#include "zconfig.h"

#include <QLatin1String>
#include <QVarLengthArray>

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
    // Asked on every tick: made again only when the device root changed.
    thread_local QString root;
    thread_local QString path;
    const QString now = deviceRoot();
    if (path.isNull() || now != root) {
        root = now;
        path = devicePath(QLatin1String(FilePath));
    }
    return path;
}

QString defaultText(const char *key)
{
    const char *value = defaultOf(key);
    return value ? QLatin1String(value) : QString();
}

int number(const char *key, int def)
{
    if (const char *value = defaultOf(key))
        def = QByteArray(value).toInt();
    // Numbers as last read, kept while the file stays the same version: every tick asks for
    // the slider and airplane mode.
    struct Kept
    {
        QByteArray key;
        int def;
        int value;
    };
    thread_local QString keptPath;
    thread_local FileStamp keptStamp;
    thread_local QVarLengthArray<Kept, 16> kept;
    const QString path = filePath();
    const FileStamp stamp = FileStamp::of(path);
    if (!stamp.exists || path != keptPath || stamp != keptStamp) {
        kept.clear();
        keptPath = path;
        // An unsettled stamp may stand for a later version too: the next call reads again.
        keptStamp = stamp.settled() ? stamp : FileStamp();
    }
    if (kept.isEmpty() && stamp.exists) {
        // One read of a new version serves every number of a phone at rest, whoever asks first.
        const ZConfig config(path, false);
        for (const Default &d : Defaults) {
            const int value = QByteArray(d.value).toInt();
            if (QByteArray::number(value) == d.value)
                kept.append({ QByteArray(d.key), value,
                    config.readNumEntry(group(), QLatin1String(d.key), value) });
        }
    }
    for (const Kept &k : kept) {
        if (k.def == def && k.key == key)
            return k.value;
    }
    const ZConfig config(path, false);
    const int value = config.readNumEntry(group(), QLatin1String(key), def);
    if (kept.size() < 24)
        kept.append({ QByteArray(key), def, value });
    return value;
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
