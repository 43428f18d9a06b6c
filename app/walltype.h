#pragma once
// The wallpaper kind, AM/Walltype: its texts are read and written here and nowhere else, so a
// mistyped kind cannot take another branch unnoticed.

#include <QString>

class ZConfig;

namespace Settings {

enum class Walltype {
    Default, // "Default": the theme's wallpaper
    Wallchanger, // "Wallchanger": pictures rotated from a folder
    Animate, // "Animate": an animated picture
    Wallclock, // "Wallclock": a skin of the program directory
    Other, // any other text, an empty one included: no wallpaper picture
};

// The kind a stored text names; texts compare case-sensitively.
Walltype walltypeOf(const QString &text);
// The text stored for a kind; empty for Other.
QString walltypeText(Walltype kind);

// AM/Walltype of the file, an absent key being Default.
Walltype readWalltype(const ZConfig &config);
// The same, for the dialogs that see an absent key as no kind (Other).
Walltype storedWalltype(const ZConfig &config);
bool writeWalltype(ZConfig &config, Walltype kind);

} // namespace Settings
