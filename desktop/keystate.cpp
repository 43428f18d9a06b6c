/*
 * Turns key codes and the bar's state into decisions, without touching widgets or the shared
 * desktop state. The caller passes the current values in and applies what comes back:
 * arrowAction() tells whether an arrow moves the highlight, and stepBack() or stepForward() then
 * works out the new position. Slots count from 1, the scroll offset from 0. Hardware key
 * broadcasts take a path of their own, decoded into a code and a state before the voice key is
 * tested.
 */
#include "keystate.h"

#include "phonekeys.h"
#include "qt2codec.h"
#include "wirenames.h"

#include <QDataStream>

#include <algorithm>

namespace KeyState {

namespace {

// Has to agree with DesktopState::Slots, which bounds the slot number these rules hand back.
constexpr int Slots = 5;
constexpr int ContinuedStyle = 1;
constexpr int NormalStyle = 0;
constexpr int FixedStyle = 2;

// The last page's offset. With fewer shortcuts than slots there is only the first page: a
// negative offset would shift the shortcuts away from the bar's start.
int lastPage(int programCount)
{
    // 7 shortcuts give offset 2, which shows the third to the seventh; 3 shortcuts give 0.
    return std::max(0, programCount - Slots);
}

bool isHorizontal(const QString &barPosition)
{
    return barPosition == QLatin1String("Up") || barPosition == QLatin1String("Down");
}

bool isVertical(const QString &barPosition)
{
    return barPosition == QLatin1String("Left") || barPosition == QLatin1String("Right");
}

// The button program behind each arrow.
int arrowProgram(int key)
{
    switch (key) {
    case Ezx::Keys::Up:
        return 5;
    case Ezx::Keys::Down:
        return 6;
    case Ezx::Keys::Left:
        return 7;
    case Ezx::Keys::Right:
        return 8;
    default:
        // 0 stands for a key that is not an arrow; arrowAction() relies on it.
        return 0;
    }
}

} // namespace

ArrowAction arrowAction(
    int key, const QString &barPosition, int barHidden, int centerKeyMode, int selectionHidden)
{
    const int program = arrowProgram(key);
    if (program == 0)
        return {};
    const ArrowAction run { ArrowAction::RunProgram, program };
    // Tested before the position, so with the bar slid out the arrows run their programs even if
    // the position is unknown.
    if (barHidden == 1)
        return run;

    // The arrows along the bar move the highlight; the two across it run their programs.
    const bool alongHorizontal = key == Ezx::Keys::Left || key == Ezx::Keys::Right;
    bool along = false;
    if (isHorizontal(barPosition))
        along = alongHorizontal;
    else if (isVertical(barPosition))
        along = !alongHorizontal;
    else
        return {};
    if (!along)
        return run;
    // Where the centre key brings the highlight up, the arrows keep their programs until then.
    if (centerKeyMode != 0 && selectionHidden != 0)
        return run;
    // Just the pair along the bar gets this far: Left is back on a horizontal bar, Up on a
    // vertical one.
    const bool back = key == Ezx::Keys::Left || key == Ezx::Keys::Up;
    return { back ? ArrowAction::MoveBack : ArrowAction::MoveForward, 0 };
}

// Scrolling starts when the step leaves slot 1. With 7 shortcuts at offset 0, the continued style
// goes from slot 1 to slot 0, finds nothing to scroll and wraps to offset 2, slot 5, the last
// shortcut.
Highlight stepBack(Highlight h, int selectionHidden, int barStyle, int programCount)
{
    if (selectionHidden == 0) {
        if (barStyle == FixedStyle)
            --h.carouselStart;
        --h.selectedSlot;
    }
    if (h.selectedSlot <= 0) {
        if (h.firstVisibleIcon - 1 >= 0) {
            // The icons shift by one and the highlight stays on the first slot.
            --h.firstVisibleIcon;
            h.selectedSlot = 1;
        } else if (barStyle == ContinuedStyle) {
            h.firstVisibleIcon = lastPage(programCount);
            h.selectedSlot = Slots;
        } else if (barStyle == NormalStyle) {
            h.firstVisibleIcon = 0;
            h.selectedSlot = 1;
        } else {
            h.firstVisibleIcon = -1;
        }
    }
    return h;
}

// Mirrors stepBack() at the other end: with 7 shortcuts at offset 2, slot 5 goes to 6, offset 3 is
// past the last page, and the continued style wraps to offset 0, slot 1.
Highlight stepForward(Highlight h, int selectionHidden, int barStyle, int programCount)
{
    if (selectionHidden == 0) {
        if (barStyle == FixedStyle)
            ++h.carouselStart;
        ++h.selectedSlot;
    }
    if (h.selectedSlot > Slots) {
        const int f = h.firstVisibleIcon + 1;
        // With fewer shortcuts than slots the right side is negative, so the bar does not scroll:
        // 3 shortcuts compare 1 with -2.
        if (f <= programCount - Slots) {
            h.firstVisibleIcon = f;
            h.selectedSlot = Slots;
        } else if (barStyle == ContinuedStyle) {
            h.firstVisibleIcon = 0;
            h.selectedSlot = 1;
        } else if (barStyle == NormalStyle) {
            h.firstVisibleIcon = lastPage(programCount);
            h.selectedSlot = Slots;
        } else {
            h.firstVisibleIcon = f;
        }
    }
    return h;
}

std::optional<QString> dialerFirstCharacter(int key)
{
    const bool digit = key >= '0' && key <= '9';
    // Digits lie above '*' and are let through first. Of the rest, 0x20 passes and yields an empty
    // string, while '+' (0x2B) does not open the dialer.
    if (!digit && (key < 0 || key > '*'))
        return std::nullopt;
    if (digit || key == '*' || key == '#')
        return QString(QChar(key));
    return QString();
}

std::optional<int> steppedVolume(int key, int volume)
{
    if (key == Ezx::Keys::VolumeUp && volume <= MaxVolume - 1)
        return volume + 1;
    if (key == Ezx::Keys::VolumeDown && volume > 0)
        return volume - 1;
    return std::nullopt;
}

std::optional<HardKey> decodeHardKey(const QByteArray &msg, const QByteArray &data)
{
    if (msg != "keyMsg(int,int)")
        return std::nullopt;
    // Two 32-bit numbers; anything shorter is not a key message.
    if (data.size() < 8)
        return std::nullopt;
    // The code comes first, then the state: bytes 00 00 10 35 00 00 00 01 give code 0x1035 and
    // state 1. Bytes after the eighth are ignored.
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);
    HardKey key;
    key.code = Qt2::readInt(in);
    key.state = Qt2::readInt(in);
    return key;
}

bool isVoicePress(const QByteArray &msg, const QByteArray &data)
{
    const std::optional<HardKey> key = decodeHardKey(msg, data);
    // The state is tested too, so that letting the key go does not start the program a second
    // time.
    return key && key->code == VoiceKeyQt2 && key->state == 1;
}

int activePlayerFrom(bool (*isRegistered)(const QString &channel))
{
    struct Player
    {
        const char *channel;
        int player;
    };
    static constexpr Player Players[] = {
        { Ezx::Wire::MediaPlayerChannel, 1 },
        { Ezx::Wire::ZPlayerChannel, 1 },
        { Ezx::Wire::RockboxPortraitChannel, 2 },
        { Ezx::Wire::RockboxLandscapeChannel, 2 },
    };
    // The loop runs to the end without a break: with the media player and Rockbox both registered,
    // 1 is overwritten by 2.
    int active = 0;
    for (const Player &p : Players) {
        if (isRegistered(QLatin1String(p.channel)))
            active = p.player;
    }
    return active;
}

} // namespace KeyState
