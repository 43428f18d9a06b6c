#pragma once
// The idle screen's program-wide state: one instance each, shared by the desktop, the popups
// and the dialogs. Flags held as text compare case-sensitively ("Yes"/"No", "YES"/"NO").

#include <QDateTime>
#include <QString>
#include <QStringList>

class RES_ICON_Reader;

// Start-up and language.
extern QString appDir; // the program directory, ending in "/" (or empty)
extern QString languageFile; // the language file in use
extern RES_ICON_Reader &iconReader(); // the desktop's icon reader, made on first use

// Keypad lock and popups.
extern QString lockState; // "YES" while the program has locked the keypad
extern int popupOpen; // 1 while the dialer or the profile popup is open
extern int idleSeconds; // seconds counted towards the automatic keypad lock
extern QString unlockText; // the right soft key's text while the keypad is locked

// Phone state as the desktop follows it.
extern int screenOff; // 1 while the display is off (the clock timer stands)
extern int btKillPending; // 1 after Bluetooth was switched on, until the next focused repaint

// Theme and wallpaper.
extern QString themeWallpaper; // theme element 10 as last read
extern QString knownTheme; // the theme's CurrentSkin as last seen
extern QString selectedSkin; // AM/WallclockSelected
extern QStringList wallpaperList;
extern QDateTime lastWallpaperChange;
extern QDateTime wallpaperCheckTime;
extern QString clockReload; // "Yes" makes the image clock reload every image once
extern int clockInterval; // clock timer interval, ms

// What the desktop shows.
extern QString sysInfoEnabled;
extern QString notesEnabled;
extern QString barPosition; // "Up", "Down", "Left", "Right"
extern QString sysInfoShowText;
extern QString sysInfoSingleLine;
extern QString iconTextEnabled;
extern int albumArtEnabled;

// Shortcut bar.
extern int selectionHidden;
extern int selectedSlot;
extern int programCount;
extern int carouselStart;
extern int reloadIcons;
extern int firstVisibleIcon;
extern int barStyle;
extern int barHidden;
extern int barTop;
extern int iconSize1, iconSize2, iconSize3, iconSize4, iconSize5;
extern int selectedIconSize;
extern int fixedSlot;

// Music.
extern int musicMode;
extern int activePlayer;

// Missed events.
extern int missedCalls; // 1 while a missed call is pending
extern int missedMessages; // 1 while an unread message is pending

// Desktop layout, written by CheckPositions() and read by the wallpaper, the clocks and the bar.
extern int showAnalog; // 1 when the analog clock is shown
extern int showTextTime; // 1 when the time label is shown
extern int showTextDate; // 1 when the date label is shown
extern int wallChangerOn;
extern int centerKeyMode; // AM/CenterKey
extern int iconLeft1, iconLeft2, iconLeft3, iconLeft4, iconLeft5;
extern int iconTop1, iconTop2, iconTop3, iconTop4, iconTop5;
extern int clockPosBase;
extern int skinTextColor; // 0xRRGGBB
extern int skinOutlineColor; // 0xRRGGBB
extern int skinFontSize;
extern int layoutDone; // 1 once CheckPositions() has laid the desktop out
extern int notesLeft, notesTop;
extern int albumArtLeft, albumArtTop, albumArtWidth, albumArtHeight;
extern int slideStep; // shortcut-bar slide progress

// Clocks: the notes rotation and the image clock's cache (values last shown).
extern int noteIndex; // number of the note shown last
extern int lastHour, lastMinute, lastSecond;
extern int lastDayOfWeek, lastDay, lastMonth;

// Keys on the desktop.
extern int keyRepeatCount; // key presses since the last release; above 5 makes a long press
extern int heldKey; // the key whose first press the desktop got and not yet its release
extern int speakerVolume; // 0-7, stepped by the volume keys while the media player runs

// Settings dialogs.
extern int screenOptionsPage; // 0 the screen options' main page, 1 its shortcut-bar page
extern QString editorMode; // "Teclas" (shortcuts) or "Botones" (buttons): what ZSettings edits
extern QString editorState; // ZSettings' view: "browser", "Reorder", "AddApp", "apps"
extern int shortcutCount; // AM/Icons as the editor's last shortcut list read it
extern int buttonNumber; // 1-8: the button whose application is being chosen
