#pragma once
// What the idle screen said in a replay against what it said in the recording. The two lists
// are lined up in order, message by message, keeping as many identical messages as possible
// (then the ones with the same channel and message but other data); what is left over is
// missing or extra. Lined-up messages can also differ in time.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace Sim {

struct SaidMessage
{
    qint64 ms = 0; // since the start: of the recording, or of the replay in real time
    QString channel;
    QByteArray message;
    QByteArray data;
    int line = 0; // recorded ones: the line of the session file
    qint64 dueMs = -1; // recorded ones: when a replay should hear it (real ms); -1: ms / speed
};

struct Difference
{
    enum class Kind { Missing, Extra, Changed, Early, Late };
    Kind kind = Kind::Missing;
    SaidMessage recorded; // every kind but Extra
    SaidMessage replayed; // every kind but Missing; ms on the recording's time line
    qint64 offMs = 0; // Early, Late: by how much, in real time
};

struct Timing
{
    double speed = 1.0; // the replay ran this many times faster than the recording
    qint64 toleranceMs = 1000; // in real time
};

// The differences in order. Without timing, times are not compared.
QList<Difference> compareSaid(const QList<SaidMessage> &recorded,
    const QList<SaidMessage> &replayed, const std::optional<Timing> &timing);

// One line for a difference: "3.210 changed (line 12): /AM/Launcher launchApp ...", a launch's
// UUID followed by the application's name in the phone's registry.
QString describeDifference(const Difference &difference);

} // namespace Sim
