#pragma once
// The rules that find a settings file, evaluated at each use: nothing here is cached.

#include <QString>

namespace Lookup {

// appDir + "/languages/" + the phone's LanguageType, or the "en-us" file when that is not an
// existing regular file.
QString languageFile(const QString &appDir);

// The current theme directory (THEME_GROUP_LOG/CurrentSkin), a phone path.
QString currentTheme();

// The theme's fonts and colours, read from its phone_p.ini and common.ini. Colours stay the
// ints the files hold (0xRRGGBB), so that a -1 keeps its meaning where a label takes it.
struct ThemeFonts
{
    int textColor = 0; // Font_DigitalClockStd/Color
    int outlineColor = 0; // Font_DigitalClockStd/OutlineColor
    int textSize = 14; // Font_IdleStatusStd/Size, capped at 16
    int dialingColor = 0; // Font_DialingSmallStd/Color
    int listItemColor = 0; // common.ini Font_ListitemAStd/Color
};
ThemeFonts themeFonts();

inline constexpr int MaxThemeTextSize = 16;

} // namespace Lookup
