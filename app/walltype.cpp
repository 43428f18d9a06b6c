/*
 * Converts wallpaper kinds to and from their stored texts through one table, searched in either
 * direction. Reads end in walltypeOf(), where unmatched text becomes Other. Writes refuse Other
 * before touching the configuration.
 */
#include "walltype.h"

#include "settingkeys.h"

#include <iterator>

namespace Settings {

namespace {

constexpr struct
{
    Walltype kind;
    const char *text;
} Texts[] = {
    { Walltype::Default, "Default" },
    { Walltype::Wallchanger, "Wallchanger" },
    { Walltype::Animate, "Animate" },
    { Walltype::Wallclock, "Wallclock" },
};

// Other stands last in the enum, so its value, 4, equals the number of kinds before it; adding a
// kind without its row stops the build.
static_assert(std::size(Texts) == int(Walltype::Other), "every kind but Other has its text");

} // namespace

Walltype walltypeOf(const QString &text)
{
    for (const auto &entry : Texts) {
        if (text == QLatin1String(entry.text))
            return entry.kind;
    }
    return Walltype::Other;
}

QString walltypeText(Walltype kind)
{
    for (const auto &entry : Texts) {
        if (entry.kind == kind)
            return QLatin1String(entry.text);
    }
    return QString();
}

Walltype readWalltype(const ZConfig &config)
{
    return walltypeOf(read(config, WallType));
}

Walltype storedWalltype(const ZConfig &config)
{
    return walltypeOf(stored(config, WallType));
}

bool writeWalltype(ZConfig &config, Walltype kind)
{
    return kind != Walltype::Other && write(config, WallType, walltypeText(kind));
}

} // namespace Settings
