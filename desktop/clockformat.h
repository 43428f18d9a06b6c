#pragma once
// The clocks' rules, free of widgets: the text time and date, the hand angles, the skin images
// that show a time, and the notes rotation. Each takes the time it works on as an argument.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

namespace ClockFormat {

// timeFormat 0: the 12-hour text ("12:07am", "1:05pm"); any other value: "HH:MM".
QString timeText(const QTime &time, int timeFormat);

// Milliseconds from `time` to the next tick of a clock that ticks every `interval` ms from each
// whole minute on: the earlier of its next step and the next minute, so that what it shows
// changes with the minute. An interval of a minute or more steps in whole minutes.
int msToNextTick(const QTime &time, int interval);

// dateFormat 0: MM/DD/YYYY, 1: YYYY/MM/DD, 2: DD/MM/YYYY; any other value: "".
QString dateText(const QDate &date, int dateFormat);

// Degrees clockwise from 12 o'clock. The hour hand moves on every second minute; at 12 it
// stands at 360 + m / 2, which draws like m / 2.
struct HandAngles
{
    int hour = 0;
    int minute = 0;
};
HandAngles handAngles(const QTime &time);

// Skin images, relative to the skin directory, e.g. "hour/7.png". An empty name shows nothing.
struct ClockImages
{
    QString clock[4]; // clockImage1 ... clockImage4
    QString calendar[4]; // calendarImage1 ... calendarImage4
};
// Digit mode: hour tens and units, minute tens and units (all from "hour/"); day of the week,
// day tens and units (from "day/") and the month.
ClockImages digitModeImages(const QDateTime &now);
// Value mode: the hour, the minute and the second, one picture each ("hour/", "min/", "min/").
ClockImages valueModeImages(const QTime &time);

// The note after `current` (1-based) among notes 1 ... count that take part in the rotation,
// wrapping to 1; 0 when count is not positive or no note takes part.
int nextNote(int current, int count, const std::function<bool(int)> &flagged);

} // namespace ClockFormat
