/*
 * Works out which language file and theme apply by reading the phone's settings on each call.
 * themeFonts() builds on currentTheme(), turning its phone path into a host path before opening
 * the two font files there.
 */
#include "lookup.h"

#include "configfiles.h"
#include "currenttheme.h"
#include "devicepath.h"
#include "zconfig.h"

#include <QFileInfo>

namespace Lookup {

QString languageFile(const QString &appDir)
{
    const ZConfig system(Ezx::devicePath(QLatin1String(Files::System)), false);
    const QString language = system.readEntry(QStringLiteral("SYS_SYSTEM_SET"),
        QStringLiteral("LanguageType"), QLatin1String(Files::DefaultLanguage));
    // A language is one file name of the program's languages folder, never a way out of it.
    const bool oneName = !language.contains(QLatin1Char('/')) && language != QLatin1String(".")
        && language != QLatin1String("..") && !language.contains(QChar(0));
    const QString file = appDir + QLatin1String(Files::LanguagesDir) + language;
    // An empty LanguageType passes the name test but leaves the path at the languages folder
    // itself, which isFile() rejects.
    const QFileInfo info(file);
    if (oneName && info.exists() && info.isFile())
        return file;
    // Returned without checking that it exists, so callers can get a path to a missing file.
    return appDir + QLatin1String(Files::LanguagesDir) + QLatin1String(Files::DefaultLanguage);
}

QString currentTheme()
{
    return Ezx::Theme::currentDir();
}

ThemeFonts themeFonts()
{
    const QString dir = Ezx::devicePath(currentTheme());
    const ZConfig fonts(dir + QLatin1String(Files::ThemeFonts), false);
    const ZConfig list(dir + QLatin1String(Files::ThemeListFonts), false);
    const QString clock = QStringLiteral("Font_DigitalClockStd");
    ThemeFonts f;
    f.textColor = fonts.readNumEntry(clock, QStringLiteral("Color"), 0);
    f.outlineColor = fonts.readNumEntry(clock, QStringLiteral("OutlineColor"), 0);
    // Only the upper end is bounded: a Size of 20 becomes 16, a missing one gives 14, and 0 or
    // less passes unchanged.
    f.textSize
        = qMin(fonts.readNumEntry(QStringLiteral("Font_IdleStatusStd"), QStringLiteral("Size"), 14),
            MaxThemeTextSize);
    f.dialingColor
        = fonts.readNumEntry(QStringLiteral("Font_DialingSmallStd"), QStringLiteral("Color"), 0);
    f.listItemColor
        = list.readNumEntry(QStringLiteral("Font_ListitemAStd"), QStringLiteral("Color"), 0);
    return f;
}

} // namespace Lookup
