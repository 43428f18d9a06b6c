#pragma once
// The widget kit's look in one place: colours and font sizes of the current phone theme, with
// fallbacks for a phone without one. The theme directory is THEME_GROUP_LOG/CurrentSkin of
// "/ezxlocal/download/appwrite/setup/ezx_theme.cfg" (a phone path). Colours are read as the
// theme files write them: a decimal RGB number, or "#rrggbb"/"0xrrggbb".
//
// Keys read (group/key), each optional:
//   common.ini  Color_Window/Color, Font_WindowStd/Color       dialog background and text
//               Color_Header/Color, Font_TitleStd/Color,Size   dialog header bar and title
//               Color_Softkey/Color, Font_SoftkeyStd/Color,Size
//               Font_ListitemAStd/Color,Size, Font_ListitemBStd/Color (second lines)
//               Color_Highlight/Color, Font_HighlightStd/Color  highlighted list row
//               Color_Popup/Color, Font_PopupStd/Color,Size, Color_PopupTitle/Color,
//               Font_PopupTitleStd/Color, Color_PopupBorder/Color
//               Color_Menu/Color, Font_MenuStd/Color,Size      options menu
//   phone_p.ini Font_DigitalClockStd/Color,OutlineColor         text over the wallpaper
//
// A text colour that would not read on its background (contrast.h) is shaded until it does;
// the text over the wallpaper has its outline instead.

#include <QColor>
#include <QFont>
#include <QString>

namespace Ezx {

struct PhoneTheme
{
    QColor window, windowText;
    QColor header, headerText;
    QColor softKey, softKeyText;
    QColor listText, listSubText;
    QColor highlight, highlightText;
    QColor popup, popupText, popupTitle, popupTitleText, popupBorder;
    QColor menu, menuText;
    QColor idleText, idleOutline;
    int titleSize = 13;
    int softKeySize = 13;
    int listSize = 13;
    int popupSize = 13;
    int menuSize = 13;

    // The look without any theme files.
    static PhoneTheme fallback();
    // The look of a theme directory (a host path); missing files and keys keep the fallback.
    static PhoneTheme fromDirectory(const QString &hostDir);
    // The current theme's look. Re-read when the theme setting or the theme's files change.
    static const PhoneTheme &current();

    // The kit's typeface at a pixel size.
    static QFont font(int pixelSize, bool bold = false);
};

// A theme colour value, or fallback when the text is empty or no colour.
QColor parseThemeColor(const QString &text, const QColor &fallback);

} // namespace Ezx
