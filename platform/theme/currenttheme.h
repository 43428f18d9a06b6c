#pragma once
// Where the phone's current theme lives: THEME_GROUP_LOG/CurrentSkin of the theme settings.

#include <QString>

namespace Ezx::Theme {

inline constexpr char SettingsFile[] = "/ezxlocal/download/appwrite/setup/ezx_theme.cfg";
inline constexpr char Group[] = "THEME_GROUP_LOG";
inline constexpr char Key[] = "CurrentSkin";

// The current theme directory as the settings hold it (a phone path; empty when unset).
QString currentDir();

} // namespace Ezx::Theme
