#pragma once
// The desktop's key rules stated without widgets: long presses, what an arrow does for a bar
// position, the highlight's step back and forward in the three bar styles, which keys open the
// dialer and with what, the volume step, and the voice key's "/hardkey/bc" message. The
// handlers in keys.cpp apply them to the program-wide state.

#include <QByteArray>
#include <QString>

#include <optional>

namespace KeyState {

// More counted presses than this before the release make a long press.
inline constexpr int LongPressRepeats = 5;
constexpr bool isLongPress(int repeatCount)
{
    return repeatCount > LongPressRepeats;
}

// What an arrow does: move the highlight, run a button program (BUTTONS/Exec5 to Exec8), or
// nothing (not an arrow, or a bar position nobody knows).
struct ArrowAction
{
    enum Kind { Nothing, MoveBack, MoveForward, RunProgram };
    Kind kind = Nothing;
    int program = 0; // for RunProgram
};
// With the bar slid out every arrow runs its program; along the bar an arrow moves the
// highlight, unless the centre key shows the highlight and none is shown yet.
ArrowAction arrowAction(
    int key, const QString &barPosition, int barHidden, int centerKeyMode, int selectionHidden);

// The highlight and the bar's scroll position, as the arrows move them.
struct Highlight
{
    int selectedSlot = 1;
    int firstVisibleIcon = 0;
    int carouselStart = 1;
};
// One step back or forward. A step while nothing is highlighted only shows the highlight
// where it was; at an end the bar scrolls, then wraps (style 1) or stays (style 0). The fixed
// style (2) only moves the carousel; the bar puts the highlight back on its slot.
Highlight stepBack(Highlight h, int selectionHidden, int barStyle, int programCount);
Highlight stepForward(Highlight h, int selectionHidden, int barStyle, int programCount);

// The dialer's first character for a key that opens it: the key's own character for "0"-"9",
// "*" and "#", empty for the other codes up to 0x2A; none for a key that does not open it.
std::optional<QString> dialerFirstCharacter(int key);

// The speaker volume after a volume key (Qt::Key_PageUp up, Qt::Key_PageDown down), kept in
// 0-7; none when it does not change.
inline constexpr int MaxVolume = 7;
std::optional<int> steppedVolume(int key, int volume);

// The Qt 2 code of the voice key in "/hardkey/bc" messages.
inline constexpr int VoiceKeyQt2 = 0x1035;
// A "keyMsg(int,int)" broadcast: the Qt 2 key code and its state (1 pressed). Data too short
// to hold both numbers gives none.
struct HardKey
{
    int code = 0;
    int state = 0;
};
std::optional<HardKey> decodeHardKey(const QByteArray &msg, const QByteArray &data);
// True for the voice key going down, the one broadcast that starts BUTTONS/Exec3.
bool isVoicePress(const QByteArray &msg, const QByteArray &data);

// Which player the music key controls: 0 none, 1 the platform's media player, 2 Rockbox. The
// channels are asked in order and a later one wins.
int activePlayerFrom(bool (*isRegistered)(const QString &channel));

} // namespace KeyState
