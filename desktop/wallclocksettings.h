#pragma once
// What the clock tick needs of the program's settings file and the current skin's settings.cfg,
// read once per version of the two files: a tick that finds neither changed looks up no key.

#include "walltype.h"

#include <QPoint>
#include <QString>

struct WallClockSettings
{
    Settings::Walltype walltype = Settings::Walltype::Default;
    QString selectedSkin;
    int wallInterval = 0; // minutes
    // Of the skin; only read when the wallpaper kind is "Wallclock".
    bool wallchanger = false;
    bool binary = true; // SCREEN/Binary is not "No"
    bool digitalClock = false;
    bool calendar = false;
    bool seconds = false;
    int interval = 0; // SCREEN/Interval as the skin gives it
    // Left, Top of each group, in screen coordinates; Space where the group has one.
    QPoint hour, minute, second, date, dayOfWeek, month;
    int hourSpace = 0, minuteSpace = 0, dateSpace = 0;

    // The settings as the files stand; appDir holds the skins.
    static const WallClockSettings &current(const QString &appDir);
};
