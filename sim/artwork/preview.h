#pragma once
// A rough picture of each shipped skin on the demo phone's screen at a fixed time, for the
// person who draws them: wallpaper, skin picture, bar base, clock images or face and hands,
// shortcut icons, and grey boxes where the header, soft keys and text labels go. The idle
// screen itself (with `ezxphone screenshot`) remains the authority on the layout.

#include <QString>

namespace Preview {

// Writes <outDir>/skin-<name>.png for every skin under <source>/data/screen/.
void drawAll(const QString &source, const QString &outDir);

} // namespace Preview
