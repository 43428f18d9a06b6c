#pragma once
// The demo phone's pictures: theme wallpapers, the memory card's wallpaper folder, album
// covers for the music player, and the icons that live beside installed applications.

#include <QImage>
#include <QString>

struct Theme;

namespace Pictures {

QImage themeWallpaper(const Theme &theme);

// Everything under the demo phone's root that is not part of a theme.
void drawPhoneFiles(const QString &rootDir);

} // namespace Pictures
