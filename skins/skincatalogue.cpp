/*
 * Describes the keys a skin may set and answers questions about them: which values a key takes,
 * how to word that for a skin author, and what applies when the key is absent. The table is the
 * one source of names. wordsOf and rangeOf hold the rules for each kind, and accepts, expected and
 * isNumber draw on them. On its first call, listed works out a default and limits for each row and
 * indexes them by group and name; find goes through it, while groups and keysOf walk the table
 * itself.
 */
#include "skincatalogue.h"

#include "screenmetrics.h"

#include <QHash>

#include <climits>
#include <optional>

namespace SkinCatalogue {

namespace {

using K = Kind;

// A key is known by group and name together: "IconText" stands in both SCREEN and ICONS. The
// fourth field is either a usable value or a phrase for a reader; defaultText tells them apart by
// asking accepts, so a phrase must not happen to be valid for its kind. The fifth field matters
// for Number alone, where limits() returns it, so each Number row states its own. The order of
// rows is the order that groups() and keysOf() give.
const std::vector<Key> Catalogue = {
    { "SCREEN", "Icons", K::BarPlace, "Top" },
    { "SCREEN", "SysInfo", K::YesNo, "No" },
    { "SCREEN", "Notes", K::YesNo, "No" },
    { "SCREEN", "Analog", K::YesNo, "No" },
    { "SCREEN", "ShowDate", K::YesNo, "No" },
    { "SCREEN", "ShowTime", K::YesNo, "No" },
    { "SCREEN", "IconText", K::YesNo, "the screen options' choice" },
    { "SCREEN", "AlbumArt", K::YesNo, "No" },
    { "SCREEN", "Wallchanger", K::YesNo, "No" },
    { "SCREEN", "Wallpaper", K::Picture, "none" },
    { "SCREEN", "ShowBase", K::YesNo, "Yes" },
    { "SCREEN", "OwnBase", K::YesNo, "No" },
    { "SCREEN", "Binary", K::Text, "No" },
    { "SCREEN", "DigitalClock", K::YesNo, "Yes" },
    { "SCREEN", "Calendar", K::YesNo, "Yes" },
    { "SCREEN", "Interval", K::Millis, "5000" },
    { "SCREEN", "Secs", K::YesNo, "Yes" },

    { "ICONS", "Left1", K::X, "the standard place" },
    { "ICONS", "Left2", K::X, "the standard place" },
    { "ICONS", "Left3", K::X, "the standard place" },
    { "ICONS", "Left4", K::X, "the standard place" },
    { "ICONS", "Left5", K::X, "the standard place" },
    { "ICONS", "Top1", K::DesktopY, "the standard place" },
    { "ICONS", "Top2", K::DesktopY, "the standard place" },
    { "ICONS", "Top3", K::DesktopY, "the standard place" },
    { "ICONS", "Top4", K::DesktopY, "the standard place" },
    { "ICONS", "Top5", K::DesktopY, "the standard place" },
    { "ICONS", "BarStyle", K::BarStyle, "the screen options' choice" },
    { "ICONS", "IconFixed", K::Slot, "3" },
    { "ICONS", "IconOn", K::Size, "40" },
    { "ICONS", "Icon1size", K::Size, "30" },
    { "ICONS", "Icon2size", K::Size, "30" },
    { "ICONS", "Icon3size", K::Size, "30" },
    { "ICONS", "Icon4size", K::Size, "30" },
    { "ICONS", "Icon5size", K::Size, "30" },
    { "ICONS", "IconText", K::YesNo, "Yes" },
    { "ICONS", "ShowArrow", K::YesNo, "the standard places" },
    { "ICONS", "Arrow1left", K::X, "0" },
    { "ICONS", "Arrow1top", K::DesktopY, "0" },
    { "ICONS", "Arrow2left", K::X, "0" },
    { "ICONS", "Arrow2top", K::DesktopY, "0" },

    { "ICONTEXT", "Left", K::X, "the standard place" },
    { "ICONTEXT", "Top", K::DesktopY, "the standard place" },
    { "ICONTEXT", "Align", K::Align, "as it was" },
    { "ICONTEXT", "Color1", K::Color, "the theme's text colour" },
    { "ICONTEXT", "Color2", K::Outline, "the theme's outline colour" },
    { "ICONTEXT", "TextSize", K::Size, "the theme's size" },

    { "TEXTTIME", "Left", K::X, "321" },
    { "TEXTTIME", "Top", K::DesktopY, "321" },
    { "TEXTTIME", "Align", K::Align, "Left" },
    { "TEXTTIME", "Color1", K::Color, "the theme's text colour" },
    { "TEXTTIME", "Color2", K::Outline, "the theme's outline colour" },
    { "TEXTTIME", "TextSize", K::Size, "12" },

    { "TEXTDATE", "Left", K::X, "321" },
    { "TEXTDATE", "Top", K::DesktopY, "321" },
    { "TEXTDATE", "Align", K::Align, "Left" },
    { "TEXTDATE", "Color1", K::Color, "the theme's text colour" },
    { "TEXTDATE", "Color2", K::Outline, "the theme's outline colour" },
    { "TEXTDATE", "TextSize", K::Size, "12" },

    { "NOTES", "Left", K::X, "6" },
    { "NOTES", "Top", K::DesktopY, "6" },
    { "NOTES", "Width", K::Size, "200" },
    { "NOTES", "Height", K::Size, "26" },
    { "NOTES", "Lines", K::Number, "1", Ezx::Numbers::Lines },
    { "NOTES", "Leading", K::Number, "1", Ezx::Numbers::Size },
    { "NOTES", "Align", K::Align, "Left" },
    { "NOTES", "Color1", K::Color, "the theme's text colour" },
    { "NOTES", "Color2", K::Outline, "the theme's outline colour" },
    { "NOTES", "TextSize", K::Size, "12" },

    { "SYSINFO", "Line1left", K::X, "321" },
    { "SYSINFO", "Line1top", K::DesktopY, "321" },
    { "SYSINFO", "Line2left", K::X, "321" },
    { "SYSINFO", "Line2top", K::DesktopY, "321" },
    { "SYSINFO", "Line3left", K::X, "321" },
    { "SYSINFO", "Line3top", K::DesktopY, "321" },
    { "SYSINFO", "Line1align", K::Align, "Left" },
    { "SYSINFO", "Line2align", K::Align, "Left" },
    { "SYSINFO", "Line3align", K::Align, "Left" },
    { "SYSINFO", "SingleLine", K::YesNo, "No" },
    { "SYSINFO", "ShowText", K::YesNo, "Yes" },
    { "SYSINFO", "Color1", K::Color, "the theme's text colour" },
    { "SYSINFO", "Color2", K::Outline, "the theme's outline colour" },
    { "SYSINFO", "TextSize", K::Size, "12" },

    { "ALBUMART", "Left", K::X, "321" },
    { "ALBUMART", "Top", K::DesktopY, "321" },
    { "ALBUMART", "Width", K::Size, "30" },
    { "ALBUMART", "Height", K::Size, "30" },

    { "ANALOG", "Image", K::Picture, "none" },
    { "ANALOG", "Left", K::X, "0" },
    { "ANALOG", "Top", K::DesktopY, "0" },

    { "HOUR", "Left", K::X, "20" },
    { "HOUR", "Top", K::ScreenY, "20" },
    { "HOUR", "Space", K::Number, "5", Ezx::Numbers::Position },
    { "MIN", "Left", K::X, "20" },
    { "MIN", "Top", K::ScreenY, "20" },
    { "MIN", "Space", K::Number, "5", Ezx::Numbers::Position },
    { "SEC", "Left", K::X, "20" },
    { "SEC", "Top", K::ScreenY, "20" },
    { "DAYOFWEEK", "Left", K::X, "20" },
    { "DAYOFWEEK", "Top", K::ScreenY, "20" },
    { "DATE", "Left", K::X, "20" },
    { "DATE", "Top", K::ScreenY, "20" },
    { "DATE", "Space", K::Number, "5", Ezx::Numbers::Position },
    { "MONTH", "Left", K::X, "20" },
    { "MONTH", "Top", K::ScreenY, "20" },
};

constexpr int Width = Ezx::Screen::Width;
constexpr int Height = Ezx::Screen::Height;
// A DesktopY is counted from below the header, so its range is shorter than a ScreenY's by the
// header's height.
constexpr int BelowHeader = Ezx::Screen::Height - Ezx::Screen::HeaderHeight;
constexpr int Hidden = Ezx::Screen::Parked;

// Both ends are inclusive, which is why the position ranges end at the size minus one.
struct Range
{
    int low;
    int high;
    bool hides; // 321 is allowed too
};

// No range means that the value is not a number: it is one of the words of wordsOf, or free text.
// A new kind left out of both functions is therefore accepted with any value.
std::optional<Range> rangeOf(Kind kind)
{
    switch (kind) {
    case K::X:
        return Range { 0, Width - 1, true };
    case K::DesktopY:
        return Range { 0, BelowHeader - 1, true };
    case K::ScreenY:
        return Range { 0, Height - 1, true };
    case K::Size:
        return Range { 1, Height, false };
    case K::Color:
        return Range { 0, 0xFFFFFF, false };
    // One lower than Color, because -1 stands for no outline.
    case K::Outline:
        return Range { -1, 0xFFFFFF, false };
    case K::Slot:
        return Range { 1, 5, false };
    case K::BarStyle:
        return Range { 0, 2, false };
    case K::Millis:
        return Range { 100, 3600000, false };
    // Any int passes for this kind; the narrower bounds belong to the single key and come from
    // limits().
    case K::Number:
        return Range { INT_MIN, INT_MAX, false };
    default:
        return std::nullopt;
    }
}

// An empty list means that the kind is not a choice of words, and callers then go on to rangeOf.
// The spelling here is both what accepts compares with and what expected prints.
QStringList wordsOf(Kind kind)
{
    switch (kind) {
    case K::YesNo:
        return { QStringLiteral("Yes"), QStringLiteral("No") };
    case K::Align:
        return { QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center") };
    case K::BarPlace:
        return { QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"),
            QStringLiteral("Right") };
    default:
        return {};
    }
}

} // namespace

const std::vector<Key> &keys()
{
    return Catalogue;
}

// Gives nullptr for an unknown group or name; both are matched with their case. The pointer leads
// into a static table that is not changed after it is built, so callers may keep it while the
// program runs, and must not delete it.
const Listed *listed(const QString &group, const QString &name)
{
    // The desktop reads keys on every clock tick: found by hash, their defaults worked out once.
    static const std::vector<Listed> entries = [] {
        std::vector<Listed> all;
        all.reserve(Catalogue.size());
        for (const Key &key : Catalogue)
            all.push_back({ &key, defaultText(key), limits(key) });
        return all;
    }();
    using Group = QHash<QString, const Listed *>;
    // Stores addresses of elements of entries, so that vector has to be complete first; a later
    // push_back could move them. If a group and name stood twice in the table, the later row would
    // win here, while keysOf would list the name twice.
    static const QHash<QString, Group> index = [] {
        QHash<QString, Group> groups;
        for (const Listed &entry : entries)
            groups[QLatin1String(entry.key->group)].insert(QLatin1String(entry.key->name), &entry);
        return groups;
    }();
    const auto inGroup = index.constFind(group);
    // A known group with an unknown name ends in the nullptr given to value().
    return inGroup == index.constEnd() ? nullptr : inGroup->value(name, nullptr);
}

const Key *find(const QString &group, const QString &name)
{
    const Listed *entry = listed(group, name);
    return entry ? entry->key : nullptr;
}

// Each group appears once, at the place of its first row: SCREEN, ICONS, ICONTEXT and so on.
QStringList groups()
{
    QStringList names;
    for (const Key &key : Catalogue) {
        if (!names.contains(QLatin1String(key.group)))
            names.append(QLatin1String(key.group));
    }
    return names;
}

// An unknown group gives an empty list, not an error.
QStringList keysOf(const QString &group)
{
    QStringList names;
    for (const Key &key : Catalogue) {
        if (group == QLatin1String(key.group))
            names.append(QLatin1String(key.name));
    }
    return names;
}

// Words the rule that accepts applies, so the two must change together. Word kinds list their
// words. Colours and Number have their own text, since bare limits would say little about them.
// The rest is built from the range: a Slot gives "1 to 5", Millis "100 to 3600000", and a position
// adds the value that hides it.
QString expected(Kind kind)
{
    if (const QStringList words = wordsOf(kind); !words.isEmpty())
        return words.join(QLatin1String(", "));
    switch (kind) {
    case K::Color:
        return QStringLiteral("a colour 0xRRGGBB written in decimal, 0 to 16777215");
    case K::Outline:
        return QStringLiteral("a colour 0xRRGGBB written in decimal, or -1 for no outline");
    case K::Number:
        return QStringLiteral("a whole number");
    default:
        break;
    }
    const std::optional<Range> range = rangeOf(kind);
    if (!range)
        return QStringLiteral("any text");
    QString text = QStringLiteral("%1 to %2").arg(range->low).arg(range->high);
    if (range->hides)
        text += QStringLiteral(", or %1 to hide").arg(Hidden);
    return text;
}

// True for colours and BarStyle as well, as they have a range; false for word kinds, Text and
// Picture.
bool isNumber(Kind kind)
{
    return rangeOf(kind).has_value();
}

// These are the same kinds that have hides set in rangeOf. A new position kind has to be added
// here, there and in limits().
bool isPosition(Kind kind)
{
    return kind == K::X || kind == K::DesktopY || kind == K::ScreenY;
}

// Judges the text alone; whether a picture's file exists is not looked at. Words must match in
// full and in case, so "yes" is refused where "Yes" passes.
bool accepts(Kind kind, const QString &value)
{
    if (const QStringList words = wordsOf(kind); !words.isEmpty())
        return words.contains(value);
    const std::optional<Range> range = rangeOf(kind);
    // Neither words nor a range: Text and Picture take anything, even an empty value.
    if (!range)
        return true;
    bool ok = false;
    // Base 10 refuses "0xFF", and a number too large for an int, such as 3000000000, also leaves
    // ok false, so even a Number key refuses it.
    const int number = value.toInt(&ok, 10); // as the desktop reads it
    if (!ok)
        return false;
    // For Millis, "50" is below 100 and the kind cannot hide, so it is refused; "5000" passes. For
    // a position the hiding value passes even when it lies beyond high.
    return (number >= range->low && number <= range->high) || (range->hides && number == Hidden);
}

// Gives the fallback only if a skin could have written it. "30" for a Size comes back as it is;
// "the standard place" for an X is no number, so the result is empty, and the caller sees that
// there is no fixed default.
QString defaultText(const Key &key)
{
    // A missing picture is none; any text would pass for a file name.
    const QString fallback = QString::fromUtf8(key.fallback);
    return key.kind != K::Picture && accepts(key.kind, fallback) ? fallback : QString();
}

// Not the same bounds as rangeOf: a Slot is accepted from 1 to 5, yet its limits are
// Ezx::Numbers::Count. Color, Outline and BarStyle reach the default and get the whole int range,
// although accepts is stricter with them. The kinds that are not numbers end there too.
NumberRange limits(const Key &key)
{
    switch (key.kind) {
    case K::X:
    case K::DesktopY:
    case K::ScreenY:
        return Ezx::Numbers::Position;
    case K::Size:
        return Ezx::Numbers::Size;
    case K::Slot:
        return Ezx::Numbers::Count;
    case K::Millis:
        return Ezx::Numbers::IntervalMs;
    case K::Number:
        return key.numberLimits;
    default:
        return { INT_MIN, INT_MAX };
    }
}

} // namespace SkinCatalogue
