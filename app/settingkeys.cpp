/*
 * Turns a Key into one access to the settings file. The overloads taking a ZConfig pass on the
 * key's group, name and, for read() and readNumber(), its fallback. Those without one open
 * configPath() for that single call.
 */
#include "settingkeys.h"

#include "configfiles.h"
#include "devicepath.h"
#include "zconfig.h"

namespace Settings {

QString configPath()
{
    return Ezx::devicePath(QLatin1String(Files::Config));
}

QString read(const ZConfig &config, const Key &key)
{
    return config.readEntry(
        QLatin1String(key.group), QLatin1String(key.name), QString::fromUtf8(key.fallback));
}

int readNumber(const ZConfig &config, const Key &key)
{
    // The fallback is kept as text, so toInt() converts it here; one that is not a number would
    // count as 0.
    return config.readNumEntry(QLatin1String(key.group), QLatin1String(key.name),
        QString::fromUtf8(key.fallback).toInt(), key.range);
}

QString stored(const ZConfig &config, const Key &key)
{
    return config.readEntry(QLatin1String(key.group), QLatin1String(key.name));
}

QString read(const Key &key)
{
    return read(ZConfig(configPath(), false), key);
}

bool write(ZConfig &config, const Key &key, const QString &value)
{
    return config.writeEntry(QLatin1String(key.group), QLatin1String(key.name), value);
}

bool write(ZConfig &config, const Key &key, int value)
{
    return config.writeEntry(QLatin1String(key.group), QLatin1String(key.name), value);
}

bool write(const Key &key, const QString &value)
{
    ZConfig config(configPath());
    return write(config, key, value);
}

QString entryKey(EntryField field, int n)
{
    // Indexed by the enumerator's value, so the names must keep EntryField's order: Icon is 2,
    // which with n = 3 gives "Icon3".
    const char *const names[] = { "Program", "Exec", "Icon" };
    return QLatin1String(names[int(field)]) + QString::number(n);
}

QString buttonProgram(int n)
{
    const ZConfig config(configPath(), false);
    return config.readEntry(QLatin1String(ButtonsGroup), entryKey(EntryField::Exec, n));
}

} // namespace Settings
