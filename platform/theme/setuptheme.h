#pragma once
// The platform theme service's values. Element 10 is the current theme's wallpaper: key
// Wallpaper of group THEME in the theme directory's "theme.ini", where the theme directory is
// THEME_GROUP_LOG/CurrentSkin of "/ezxlocal/download/appwrite/setup/ezx_theme.cfg".

#include <QString>

class SETUP_THEME
{
public:
    enum { Wallpaper = 10 };

    // A phone path (a relative Wallpaper is taken from the theme directory), or an empty
    // string for an unknown element, no theme or no wallpaper.
    static QString getThemeValue(int element);
};
