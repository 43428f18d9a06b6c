#pragma once
// The phone's keys as Qt 6 key codes, and the conversion to and from the Qt 2 codes that cross
// the bus ("/hardkey/bc", key(int,int,int)). Qt 2 numbers its special keys 0x1000 + n where
// Qt 6 uses 0x01000000 + n with the same n; ASCII and Latin-1 keys keep their codes in both.

#include <Qt>

namespace Ezx::Keys {

// The two soft keys (Qt 2: 0x1038 and 0x103a). The popups take F9 as their left soft key
// (place the call, unlock) and F11 as their right one (close).
inline constexpr int SoftLeft = Qt::Key_F9;
inline constexpr int SoftRight = Qt::Key_F11;

inline constexpr int Select = Qt::Key_Return; // centre key
inline constexpr int Side = Qt::Key_Enter; // side button
inline constexpr int Left = Qt::Key_Left;
inline constexpr int Up = Qt::Key_Up;
inline constexpr int Right = Qt::Key_Right;
inline constexpr int Down = Qt::Key_Down;
inline constexpr int VolumeUp = Qt::Key_PageUp; // Qt 2 Key_Prior
inline constexpr int VolumeDown = Qt::Key_PageDown; // Qt 2 Key_Next
inline constexpr int Call = Qt::Key_F1;
inline constexpr int HangUp = Qt::Key_F2; // also cancels every popup and dialog
inline constexpr int Clear = Qt::Key_F3;
inline constexpr int Music = Qt::Key_F4;
inline constexpr int Camera = Qt::Key_F5;
inline constexpr int Voice = Qt::Key_F6; // delivered through "/hardkey/bc" only
inline constexpr int Cancel = Qt::Key_F23;

inline constexpr int Qt2SpecialBase = 0x1000;
inline constexpr int Qt2Unknown = 0xffff;
inline constexpr int Qt6SpecialBase = 0x01000000;
// The special keys both versions share: Qt 2 has none beyond this range.
inline constexpr int SpecialRange = 0x1000;

// True for the two keys that close every popup and dialog.
constexpr bool isCancel(int qtKey)
{
    return qtKey == HangUp || qtKey == Cancel;
}

// A Qt 2 key code as Qt 6 gives it; codes Qt 6 does not share become Qt::Key_unknown.
constexpr int fromQt2(int qt2Key)
{
    if (qt2Key >= 0 && qt2Key < Qt2SpecialBase)
        return qt2Key;
    if (qt2Key >= Qt2SpecialBase && qt2Key < Qt2SpecialBase + SpecialRange)
        return Qt6SpecialBase + (qt2Key - Qt2SpecialBase);
    return Qt::Key_unknown;
}

// A Qt 6 key code as Qt 2 writes it; keys Qt 2 does not know become its unknown key, 0xffff.
constexpr int toQt2(int qtKey)
{
    if (qtKey >= 0 && qtKey < Qt2SpecialBase)
        return qtKey;
    if (qtKey >= Qt6SpecialBase && qtKey < Qt6SpecialBase + SpecialRange)
        return Qt2SpecialBase + (qtKey - Qt6SpecialBase);
    return Qt2Unknown;
}

static_assert(toQt2(SoftLeft) == 0x1038 && toQt2(SoftRight) == 0x103a);
static_assert(toQt2(Voice) == 0x1035 && fromQt2(0x1046) == Cancel);

} // namespace Ezx::Keys
