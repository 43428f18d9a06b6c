#pragma once
// The phone's state that a session carries, read from the device root (EZX_ROOT) and written
// back into one: the keys of the phone state, the clock, the theme, the language, the idle
// screen's skin and the platform's files that the idle screen reads (sessionFiles()).

#include "sessionfile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Sim {

class PhoneSnapshot
{
public:
    // The state as the device root holds it now.
    static PhoneSnapshot read();

    // As header lines, in a fixed order.
    QList<SessionLine> lines() const { return m_lines; }
    // What differs in this snapshot from an earlier one, as body lines without their time.
    QList<SessionLine> changesSince(const PhoneSnapshot &before) const;
    // The settings of lines (a session's header) that this snapshot holds otherwise, named
    // as in a session file ("clock", "state Slider"); listened channels are not compared.
    QStringList differencesFrom(const QList<SessionLine> &lines) const;

private:
    QList<SessionLine> m_lines;
    // What the clock's setting is, rather than the time it shows, which a running clock moves.
    QString m_clockSetting;
};

// Writes one setting of a session into the device root (EZX_ROOT); the clock is frozen at the
// time it showed, whatever its mode was. Messages and channels are no settings: true. False,
// with *error set, when a file cannot be written.
bool applySetting(const SessionLine &setting, QString *error);

} // namespace Sim
