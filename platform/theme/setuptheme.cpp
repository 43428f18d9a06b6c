#include "setuptheme.h"

#include "currenttheme.h"
#include "devicepath.h"
#include "filewatch.h"
#include "zconfig.h"

#include <QLatin1String>

namespace {

QString themeWallpaper()
{
    QString dir = Ezx::Theme::currentDir();
    if (dir.isEmpty())
        return QString();
    if (!dir.startsWith(QLatin1Char('/')))
        dir.prepend(QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');

    // Read again only when the theme's file changed.
    thread_local QString keptPath;
    thread_local quint64 keptVersion = 0;
    thread_local QString kept;
    const QString path = Ezx::devicePath(dir + QLatin1String("theme.ini"));
    const quint64 version = Ezx::FileWatch::version(path);
    if (version == 0 || version != keptVersion || path != keptPath) {
        const ZConfig theme(path, false);
        kept = theme.readEntry(QStringLiteral("THEME"), QStringLiteral("Wallpaper"));
        keptPath = path;
        keptVersion = version;
    }
    const QString wallpaper = kept;
    if (wallpaper.isEmpty() || wallpaper.startsWith(QLatin1Char('/')))
        return wallpaper;
    return dir + wallpaper;
}

} // namespace

QString SETUP_THEME::getThemeValue(int element)
{
    return element == Wallpaper ? themeWallpaper() : QString();
}
