/*
 * Reads the wallpaper entry from the current theme's own ini file and makes it a full phone path.
 */
#include "setuptheme.h"

#include "currenttheme.h"
#include "devicepath.h"
#include "zconfig.h"

#include <QLatin1String>

namespace {

QString themeWallpaper()
{
    QString dir = Ezx::Theme::currentDir();
    if (dir.isEmpty())
        return QString();
    // Slashes at both ends let names be appended directly: "themes/blue" and "bg.png" give
    // "/themes/blue/bg.png".
    if (!dir.startsWith(QLatin1Char('/')))
        dir.prepend(QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');

    const ZConfig theme(Ezx::devicePath(dir + QLatin1String("theme.ini")), false);
    const QString wallpaper = theme.readEntry(QStringLiteral("THEME"), QStringLiteral("Wallpaper"));
    // An absolute path already is a phone path and goes out unchanged.
    if (wallpaper.isEmpty() || wallpaper.startsWith(QLatin1Char('/')))
        return wallpaper;
    return dir + wallpaper;
}

} // namespace

QString SETUP_THEME::getThemeValue(int element)
{
    return element == Wallpaper ? themeWallpaper() : QString();
}
