#pragma once
// What the desktop and its keys remember between events: one instance, desk, read and written
// only by ScreenX's files. Each member starts at the value the program starts with, so a test
// puts the desktop back in its starting state with "desk = DesktopState();".
// Flags held as text compare case-sensitively ("Yes"/"No", "YES"/"NO").

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

struct DesktopState
{
    // The shortcut bar's slots, numbered 1 to 5 on the screen and 0 to 4 in the arrays below.
    static constexpr int Slots = 5;

    // Keypad lock and popups.
    QString lockState = QStringLiteral("NO"); // "YES" while the program has locked the keypad
    int popupOpen = 0; // 1 while the dialer or the profile popup is open
    int idleSeconds = 0; // seconds counted towards the automatic keypad lock
    QString unlockText; // the right soft key's text while the keypad is locked

    // Phone state as the desktop follows it.
    int screenOff = 0; // 1 while the display is off (the clock timer stands)
    int btKillPending = 0; // 1 after Bluetooth was switched on, until the next focused repaint

    // Theme and wallpaper.
    QString themeWallpaper; // theme element 10 as last read
    QString knownTheme; // the theme's CurrentSkin as last seen
    QString selectedSkin; // AM/WallclockSelected
    QStringList wallpaperList;
    QDateTime lastWallpaperChange;
    QDateTime wallpaperCheckTime;
    QString clockReload
        = QStringLiteral("No"); // "Yes" makes the image clock reload every image once
    int clockInterval = 5000; // clock timer interval, ms

    // What the desktop shows.
    QString sysInfoEnabled = QStringLiteral("No");
    QString notesEnabled = QStringLiteral("No");
    QString barPosition; // "Up", "Down", "Left", "Right"
    QString sysInfoShowText = QStringLiteral("Yes");
    QString sysInfoSingleLine;
    QString iconTextEnabled = QStringLiteral("Yes");
    int albumArtEnabled = 1;

    // Shortcut bar.
    int selectionHidden = 1;
    int selectedSlot = 1;
    int programCount = 5;
    int carouselStart = 1;
    int reloadIcons = 1;
    int firstVisibleIcon = 0;
    int barStyle = 0;
    int barHidden = 0;
    int barTop = 10;
    std::array<int, Slots> iconSize { 30, 30, 30, 30, 30 };
    int selectedIconSize = 40;
    int fixedSlot = 3;

    // Music.
    int musicMode = 0;
    int activePlayer = 0;

    // Missed events.
    int missedCalls = 0; // 1 while a missed call is pending
    int missedMessages = 0; // 1 while an unread message is pending

    // Desktop layout, written by CheckPositions() and read by the wallpaper, the clocks and the
    // bar.
    int showAnalog = 0; // 1 when the analog clock is shown
    int showTextTime = 0; // 1 when the time label is shown
    int showTextDate = 0; // 1 when the date label is shown
    int wallChangerOn = 0;
    int centerKeyMode = 0; // AM/CenterKey
    std::array<int, Slots> iconLeft {};
    std::array<int, Slots> iconTop {};
    int clockPosBase = 0;
    int skinTextColor = 0; // 0xRRGGBB
    int skinOutlineColor = 0; // 0xRRGGBB
    int skinFontSize = 14;
    int layoutDone = 0; // 1 once CheckPositions() has laid the desktop out
    int notesLeft = 0, notesTop = 0;
    int albumArtLeft = 0, albumArtTop = 0, albumArtWidth = 0, albumArtHeight = 0;
    int slideStep = 0; // shortcut-bar slide progress

    // Clocks: the notes rotation and the image clock's cache (values last shown).
    int noteIndex = 0; // number of the note shown last
    int lastHour = 0, lastMinute = 0, lastSecond = 0;
    int lastDayOfWeek = 0, lastDay = 0, lastMonth = 0;

    // Keys on the desktop.
    int keyRepeatCount = 0; // key presses since the last release; above 5 makes a long press
    int heldKey = 0; // the key whose first press the desktop got and not yet its release
    int speakerVolume = 3; // 0-7, stepped by the volume keys while the media player runs
};

extern DesktopState desk;
