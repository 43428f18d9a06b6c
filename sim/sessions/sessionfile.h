#pragma once
// A recorded phone session as text: what "ezxphone record" writes and "ezxphone replay" reads.
// One line per item, complete in itself, so that a file cut at any line end is a session.
// First the header (no times): the format, the program version, the idle screen's name, how it
// came to its start-up state, the phone's state at the start and its profile; then the body, each
// line led by its time since the start in seconds: the QCop messages with their sender side, and
// the changes of the phone's state.
//
//   ezxphone-session 2
//   version 0.1
//   app Sorbenix
//   start reset
//   clock frozen 2026-04-03 09:30:00
//   state Slider 0
//   profile "[ezx_sorbenix.cfg PROGRAMS]"
//   profile "Program1 = Messages"
//   0.512 in EZX/Platform/Sorbenix key(int,int,int) int:4100 int:1 int:0
//   0.530 out /AM/Launcher launchApp uuid:{af7e4016-5df9-4e25-832a-5519ef607553}
//   0.840 wrote state KeypadLock 1
//
// A change of the phone that the idle screen made itself is marked "wrote": a replay leaves
// it to the idle screen. The others came from the user or another program and are replayed.
//
// Fields are separated by spaces; a field with a space, a quote, a backslash or a control
// character is written in double quotes (\" \\ \n \xNN inside). Message data is written in the
// argument notation of "ezxphone send" (int:, str:"...", cstr:"...", uuid:, hex:), chosen so
// that it reads back to the same bytes.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Sim {

struct Profile;

// Who sent a message: the user or another program to the idle screen (in), the idle screen
// (out), or the phone's own servers, "ezxphone serve", in answer to something (serve).
enum class Side { In, Out, Serve };

struct SessionLine
{
    enum class Kind {
        Message,
        State, // a key of the phone state (group PHONE of /ezxsim/phone.cfg)
        Clock, // the phone's clock: its mode and the time it showed
        Theme, // the current theme folder
        Language, // the phone's language
        Skin, // the idle screen's skin
        File, // a file the platform writes for the idle screen to read
        Listen, // another program listens on a channel from now on
        Unlisten, // ... and no longer
    };

    Kind kind = Kind::Message;
    qint64 ms = 0; // body lines: since the start of the recording
    int number = 0; // the line's number in the file it was read from
    // Message: who sent it. A change of the phone: In, or Out when the idle screen made it.
    Side side = Side::In;
    QString channel; // Message, Listen, Unlisten
    QByteArray message; // Message
    QByteArray data; // Message; File: the content
    QString key; // State: the key; Clock: "frozen", "running" or "real"; File: the phone path
    QString value; // State, Theme, Language, Skin: the value; Clock: "yyyy-MM-dd HH:mm:ss"
    bool present = true; // File: false when the file is missing

    bool operator==(const SessionLine &other) const;
};

struct Session
{
    // Format 2 added the start line and the profile; format 1 files are read as they were.
    static constexpr int Format = 2;
    static constexpr int OldestFormat = 1;

    QString version; // the program version that recorded it
    QString app; // the idle screen's application name
    // How the idle screen came to its start-up state: "reset" (asked to), "restarted", or
    // empty when the session does not say (format 1).
    QString start;
    // The phone's profile (its idle-screen setup) as lines of its file, and the session line
    // of each.
    QStringList profile;
    QList<int> profileLines;
    QList<SessionLine> header; // the state at the start: no Message, no Unlisten
    QList<SessionLine> body; // in time order
};

// Where reading stopped: the first bad line and why. line is 0 when the whole file was good.
struct SessionError
{
    int line = 0;
    QString reason;
};

// The program version written into recordings and compared on replay.
QString programVersion();

// The files of the platform that a session carries (the Bluetooth marker, the music player's
// now-playing file): phone paths.
QStringList sessionFiles();

// What a setting line sets, as the file names it: "clock", "state Slider", "file /tmp/BT.on".
QString settingName(const SessionLine &line);

// The header's lines, then each body line, without their line ends.
QStringList formatHeader(const Session &session);
QString formatBodyLine(const SessionLine &line);

// A message's data in the notation of "ezxphone send" ("int:1 str:\"a b\""), as it reads back
// to exactly these bytes: decoded from the message's signature where that gives the same
// bytes again, otherwise hex:BYTES.
QString dataText(const QByteArray &message, const QByteArray &data);

// The session's profile; nullopt when it carries none (format 1). readSession() has checked it.
std::optional<Profile> profileOf(const Session &session);

// Reads a session file's bytes up to its first bad line: *error names that line and the
// reason (line 0 when there was none), and the session holds what came before it.
// The most lines a session file may have: the replay keeps every line with its timings, so
// its memory grows with their number, not only with the file's size.
inline constexpr qsizetype MaxSessionLines = 100000;
Session readSession(const QByteArray &bytes, SessionError *error);

} // namespace Sim
