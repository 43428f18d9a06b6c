#pragma once
// The phone's clock. Every program of the phone takes the date and time from here; the
// simulator can freeze it at an instant or let it run from one. The setting is kept in the
// phone state file (keys ClockMode, ClockBase, ClockSetAt of group PHONE) so that all programs
// see the same time. Nothing else reads the host's clock.

#include <QDateTime>

namespace Ezx::PhoneClock {

enum class Mode { Real, Frozen, Running };

QDateTime now();
// Now as milliseconds since the epoch, without working out the local date and time: enough for
// a reader that only asks whether a minute it knows is still the current one.
qint64 msecsSinceEpoch();
// Freeze the clock at an instant, or let it run from that instant on.
bool set(const QDateTime &instant, Mode mode);
// Back to the host's clock.
bool setReal();
Mode mode();

// The phone's time format, SYS_SYSTEM_SET/TimeFormat of the system settings: 0 (the default)
// the 12-hour clock, any other value the 24-hour clock.
int timeFormat();

} // namespace Ezx::PhoneClock
