#pragma once
// The keys of the idle screen's configuration file that several places read or write, each
// with its group and the value a missing key means. Every reader goes through Settings::read(),
// which opens the file at each use as before: nothing is cached.

#include "numberrange.h"

#include <QString>

#include <climits>

class ZConfig;

namespace Settings {

struct Key
{
    const char *group;
    const char *name;
    const char *fallback; // a number's too, as text
    NumberRange range = { INT_MIN, INT_MAX }; // for a number
};

// How the desktop looks: the screen options and the wallpaper options write these.
inline constexpr Key SelectedSkin { "AM", "WallclockSelected", "01" };
// Its values are Settings::Walltype (walltype.h), read and written only there.
inline constexpr Key WallType { "AM", "Walltype", "Default" };
inline constexpr Key Menu { "AM", "Menu", "0" };
inline constexpr Key SysInfo { "AM", "SysInfo", "No" };
inline constexpr Key Notes { "AM", "Notes", "No" };
inline constexpr Key Date { "AM", "Date", "No" };
inline constexpr Key Clock { "AM", "Clock", "No" };
inline constexpr Key BarStyle { "AM", "BarStyle", "0" };
inline constexpr Key BarPosition { "AM", "BarPosition", "Up" };
inline constexpr Key IconText { "AM", "IconText", "No" };
inline constexpr Key CenterKey { "AM", "CenterKey", "0" };

// The wallpaper: the picture shown (the changer's current one), the animation, the changer's
// folder and interval in minutes.
inline constexpr Key Wall { "AM", "Wall", "" };
inline constexpr Key AnimationImage { "AM", "AnimationImage", "" };
inline constexpr Key WallPath { "AM", "Wallpath", "/mmc/mmca1/Images" };
inline constexpr Key WallInterval { "AM", "Wallinterval", "5", Ezx::Numbers::Minutes };

// The shortcut bar's list: AM/Icons shortcuts, shortcut n in PROGRAMS/Program<n> (its name),
// Exec<n> (its command) and Icon<n>, n from 1.
inline constexpr Key ShortcutCount { "AM", "Icons", "0", Ezx::Numbers::Count };
inline constexpr char ProgramsGroup[] = "PROGRAMS";

// Where the bar stands below the header; the wallpaper changer puts it back to this.
inline constexpr Key BarTop { "AM", "Top", "5" };

// The eight hardware buttons' programs, BUTTONS/Exec1 to Exec8, with the same fields.
inline constexpr char ButtonsGroup[] = "BUTTONS";
QString buttonProgram(int n);

// A field of the nth entry of PROGRAMS or BUTTONS: "Program3", "Exec3", "Icon3".
enum class EntryField { Program, Exec, Icon };
QString entryKey(EntryField field, int n);

// The system settings the idle screen reads (Files::System): the language file's name, the
// time format (0 12-hour, any other 24-hour) and the date format (0 MM/DD/YYYY, 1 YYYY/MM/DD,
// 2 DD/MM/YYYY).
inline constexpr Key Language { "SYS_SYSTEM_SET", "LanguageType", "en-us" };
inline constexpr Key TimeFormat { "SYS_SYSTEM_SET", "TimeFormat", "0" };
inline constexpr Key DateFormat { "SYS_SYSTEM_SET", "DateFormat", "0" };

// The value of the key in the configuration file, or its fallback.
QString read(const Key &key);
// The same, from a configuration file already open.
QString read(const ZConfig &config, const Key &key);
// The key's number, within its range.
int readNumber(const ZConfig &config, const Key &key);
// What the file holds for the key, empty when it holds nothing: for the dialogs that show the
// setting as it stands.
QString stored(const ZConfig &config, const Key &key);
// True when the file holds the value afterwards.
bool write(const Key &key, const QString &value);
bool write(ZConfig &config, const Key &key, const QString &value);
bool write(ZConfig &config, const Key &key, int value);

// The configuration file, a host path.
QString configPath();

} // namespace Settings
