/*
 * Fills in the two colour schemes as plain Theme values; each call builds a fresh one for the
 * caller.
 */
#include "themes.h"

Theme skyTheme()
{
    Theme t;
    t.name = QStringLiteral("Sky");
    t.accent = QColor(0x1f, 0x6f, 0xc4);
    t.accentRim = QColor(0x0c, 0x33, 0x66);
    t.onWallpaper = QColor(0xff, 0xff, 0xff);
    t.onWallpaperRim = QColor(0x10, 0x2a, 0x4c);
    t.warning = QColor(0xe0, 0x3c, 0x2c);
    t.confirm = QColor(0x2e, 0x9e, 0x3e);
    return t;
}

Theme nightTheme()
{
    Theme t;
    t.name = QStringLiteral("Night");
    t.accent = QColor(0xf0, 0x9a, 0x2a);
    t.accentRim = QColor(0x4a, 0x26, 0x04);
    t.onWallpaper = QColor(0xff, 0xe2, 0xa8);
    t.onWallpaperRim = QColor(0x1a, 0x0c, 0x02);
    t.warning = QColor(0xff, 0x5a, 0x4a);
    t.confirm = QColor(0x7c, 0xc8, 0x4a);
    // Sky keeps the defaults of 0 and 200 for these two; both themes leave tileSaturation at 1.0.
    t.tileHueShift = 12;
    t.tileValue = 168;
    return t;
}
