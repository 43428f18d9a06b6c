#pragma once
// The platform icons the idle screen asks the theme for by name: options menu, popups, lists,
// pickers, the desktop's arrows and player keys, the alert profiles, the analog clock face.

#include <QString>

struct Theme;

namespace ThemeIcons {

void draw(const Theme &theme, const QString &themeDir);

} // namespace ThemeIcons
