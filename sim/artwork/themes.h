#pragma once
// The colour schemes of the demo phone's themes. Every theme gets the same icon names and
// shapes; only the colours and the wallpaper change, as on the phone.

#include <QColor>
#include <QString>

struct Theme
{
    QString name; // folder name under /usr/language/theme/
    QColor accent; // glyphs of the menu and list icons
    QColor accentRim; // their outline
    QColor onWallpaper; // desktop glyphs drawn over the wallpaper (arrows, player keys)
    QColor onWallpaperRim;
    QColor warning; // alerts, missed events
    QColor confirm; // ok notices
    int tileHueShift = 0; // turns the application tiles' hues a little per theme
    qreal tileSaturation = 1.0;
    int tileValue = 200;
};

Theme skyTheme();
Theme nightTheme();
