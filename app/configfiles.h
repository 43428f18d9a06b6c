#pragma once
// Where the idle screen's settings live. Phone paths go through Ezx::devicePath() when opened;
// the names under the program directory are appended to appDir as they stand.

#include "currenttheme.h"

namespace Files {

// Phone paths.
inline constexpr char Config[] = "/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg";
inline constexpr const char *Theme = Ezx::Theme::SettingsFile;
inline constexpr char System[] = "/ezxlocal/download/appwrite/setup/ezx_system.cfg";
inline constexpr char Notepad[] = "/ezxlocal/download/appwrite/setup/ezx_notepad.cfg";
inline constexpr char UserMenuTree[] = "/ezxlocal/download/appwrite/am/UserMenuTree";
inline constexpr char RegistryDump[] = "/tmp/AMmenu";
inline constexpr char PhonePid[] = "/tmp/pid";
inline constexpr char ConfigSnapshot[] = "/tmp/ezx_sorbenix.cfg";
inline constexpr char WindowServerMarker[] = "/ezxlocal/sorbenix.qws";

// Sources of the registry dump, in the order they are concatenated.
inline constexpr const char *RegistrySources[] = {
    "/mmc/mmca1/.system/java/CardRegistry",
    "/ezxlocal/download/appwrite/am/UserRegistry",
    "/ezxlocal/download/appwrite/am/InstalledDB",
    "/usr/data_resource/preloadapps/SysRegistry",
};

// Under the current theme directory (CurrentSkin).
inline constexpr char ThemeFonts[] = "/phone_p.ini";
inline constexpr char ThemeListFonts[] = "/common.ini";

// Under appDir.
inline constexpr char LanguagesDir[] = "/languages/";
inline constexpr char DefaultLanguage[] = "en-us";
inline constexpr char Backup[] = "/ezxsorbenixbackup.cfg";
inline constexpr char Placeholder[] = "/null.png";
inline constexpr char HourHand[] = "hhand.png"; // appended without a "/"
inline constexpr char MinuteHand[] = "mhand.png";
inline constexpr char BaseDir[] = "/base/";

} // namespace Files
