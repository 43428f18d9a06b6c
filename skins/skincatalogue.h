#pragma once
// Every group and key a skin's settings.cfg may hold, with the kind of value each takes and the
// value the desktop uses when the key is missing. The skin check and docs/skins.md follow it;
// a key the desktop learns to read belongs here too.

#include "numberrange.h"

#include <QString>
#include <QStringList>

#include <climits>

#include <vector>

namespace SkinCatalogue {

enum class Kind {
    YesNo, // "Yes" or "No"
    Text, // any text
    Number, // any int
    X, // a left edge on the 240-pixel width, or 321 to hide
    DesktopY, // a top edge below the header, or 321 to hide
    ScreenY, // a top edge from the top of the display, or 321 to hide
    Size, // a length in pixels
    Color, // 0xRRGGBB written as a decimal int
    Outline, // a Color, or -1 for no outline
    Align, // "Left", "Right" or "Center"
    BarPlace, // "Top", "Bottom", "Left" or "Right"
    Picture, // a file name in the skin folder
    Slot, // a shortcut slot, 1 to 5
    BarStyle, // 0 normal, 1 continued, 2 fixed
    Millis, // a timer interval in milliseconds
};

struct Key
{
    const char *group;
    const char *name;
    Kind kind;
    const char *fallback; // what a missing key means, as the guide words it
    // What the desktop clamps a plain Number to when it reads it; other kinds have their own.
    NumberRange numberLimits = { INT_MIN, INT_MAX };
};

const std::vector<Key> &keys();

// The key, or nullptr when the group does not hold it. Names compare case-sensitively.
const Key *find(const QString &group, const QString &name);

// Group names in catalogue order, and the keys of one group.
QStringList groups();
QStringList keysOf(const QString &group);

// What a value of the kind must be, for a finding: "Yes or No", "0 to 239, or 321 to hide"...
QString expected(Kind kind);

// Kinds whose values are ints, and the ones of them that place something on the screen.
bool isNumber(Kind kind);
bool isPosition(Kind kind);

// Whether the text is a value of the kind, read as the desktop reads it.
bool accepts(Kind kind, const QString &value);

// The default as a value ("Top", "321"), or empty where the desktop supplies it ("the standard
// place"): the fallback when it is a value of the key's kind.
QString defaultText(const Key &key);
// What the desktop clamps the key's number to.
NumberRange limits(const Key &key);

// A listed key with its default and limits, worked out once; nullptr for a key not listed.
struct Listed
{
    const Key *key;
    QString fallback; // defaultText()
    NumberRange limits;
};
const Listed *listed(const QString &group, const QString &name);

} // namespace SkinCatalogue
