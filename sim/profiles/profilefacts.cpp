/*
 * Turns a stored profile into a flat list of named facts and reports how two such lists differ.
 * profileFacts() reads settings through a Reader, which puts a default where a key is missing, and
 * small helpers turn raw numbers and flags into words. profileDifferences() builds the list for
 * both profiles and pairs the facts by name, so a fact's name must be unique within a profile and
 * must not depend on its value. The profiles are only read.
 */
#include "profilefacts.h"

#include "settingkeys.h"
#include "walltype.h"

#include "currenttheme.h"
#include "phonestate.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace Sim {

namespace {

// Indexed by button number minus one. The button loop in profileFacts() runs from 1 to 8, so the
// table needs its eight entries.
const char *const ButtonNames[]
    = { "side key", "music key", "voice key", "camera key", "Up", "Down", "Left", "Right" };
// The stored number is the index, so the order matters. The length is passed to named() by hand (5
// here, 3 for the two tables below) and has to change together with the table.
const char *const AlertNames[]
    = { "ring", "ring and vibrate", "vibrate then ring", "vibrate", "silent" };
const char *const DateFormats[] = { "MM/DD/YYYY", "YYYY/MM/DD", "DD/MM/YYYY" };
const char *const BarStyles[] = { "normal", "continued", "fixed" };

// Holds a reference, not a copy: the profile must outlive the reader, as it does within one call
// of profileFacts().
class Reader
{
public:
    explicit Reader(const Profile &profile)
        : m_profile(profile)
    {
    }
    // The section is a position in profileSections(). The fallback steps in only when the lookup
    // yields no value; a value that is there but empty stays empty.
    QString get(int section, const QString &key, const QString &fallback = QString()) const
    {
        return m_profile.value(profileSections().at(section).name, key).value_or(fallback);
    }
    // The fixed numbers here and below are positions in profileSections(). Reordering that table
    // would send these lookups to another section without any error.
    QString am(const Settings::Key &key) const { return of(0, key); }
    QString system(const Settings::Key &key) const { return of(3, key); }
    QString of(int section, const Settings::Key &key) const
    {
        return get(section, QLatin1String(key.name), QString::fromUtf8(key.fallback));
    }

private:
    const Profile &m_profile;
};

// Only the exact text "Yes" counts as shown; "yes", "1" or an empty value give "hidden".
QString shown(const QString &value)
{
    return value == QLatin1String("Yes") ? QStringLiteral("shown") : QStringLiteral("hidden");
}

// Turns a stored index into its word. With BarStyles and a count of 3, "1" gives "continued",
// while "3", "-1" or "abc" come back unchanged, so an unexpected value still shows up as a
// difference.
QString named(const char *const *names, int count, const QString &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n >= 0 && n < count ? QLatin1String(names[n]) : value;
}

// A shortcut or a button: its name, and in the detail what it starts and shows.
ProfileFact program(const QString &fact, const Reader &r, int section, int n, bool named)
{
    // In this function "named" is the parameter, which hides the function named() above. It is
    // false for a shortcut past the profile's count, and then the texts read here are not used.
    const QString name = r.get(section, Settings::entryKey(Settings::EntryField::Program, n));
    const QString exec = r.get(section, Settings::entryKey(Settings::EntryField::Exec, n));
    const QString icon = r.get(section, Settings::entryKey(Settings::EntryField::Icon, n));
    if (!named)
        return ProfileFact { fact, QStringLiteral("none"), QStringLiteral("none") };
    // "empty" is a slot within the count with nothing in it, "none" a slot beyond the count.
    // Raising the count from 3 to 4 without filling the new slot therefore reads "none → empty".
    if (name.isEmpty() && exec.isEmpty() && icon.isEmpty())
        return ProfileFact { fact, QStringLiteral("empty"), QStringLiteral("empty") };
    const QString shownName = name.isEmpty() ? QStringLiteral("(no name)") : name;
    // The value is the name alone and the detail holds all three parts. Name "Contacts", no
    // program and icon "c.png" give "Contacts (starts nothing, icon c.png)", so a changed icon
    // under the same name is found through the detail.
    return ProfileFact { fact, shownName,
        shownName + QLatin1String(" (starts ") + (exec.isEmpty() ? QStringLiteral("nothing") : exec)
            + QLatin1String(", icon ") + (icon.isEmpty() ? QStringLiteral("none") : icon)
            + QLatin1Char(')') };
}

// What the desktop shows behind it. The changer's current picture counts only when the changer
// stands still (its folder "No"): otherwise it moves on by itself.
QString wallpaper(const Reader &r)
{
    // The raw text is kept because the last line quotes it: two different unknown types then still
    // give different facts.
    const QString type = r.am(Settings::WallType);
    switch (Settings::walltypeOf(type)) {
    case Settings::Walltype::Default:
        return QStringLiteral("theme");
    case Settings::Walltype::Wallchanger: {
        const QString folder = r.am(Settings::WallPath);
        // Both arguments go into one arg() call, which fills the places in a single pass, so a
        // "%2" inside the folder's name is not taken for a place to fill.
        if (folder != QLatin1String("No"))
            return QStringLiteral("the pictures of %1, a new one every %2 min")
                .arg(folder, r.am(Settings::WallInterval));
        // An empty current picture reads the same as the default type, so a change between these
        // two is not reported.
        const QString wall = r.am(Settings::Wall);
        return wall.isEmpty() ? QStringLiteral("theme") : wall;
    }
    case Settings::Walltype::Animate:
        return QStringLiteral("animation %1").arg(r.am(Settings::AnimationImage));
    case Settings::Walltype::Wallclock:
        return QStringLiteral("skin");
    case Settings::Walltype::Other:
        break;
    }
    return QStringLiteral("none (Walltype '%1')").arg(type);
}

} // namespace

// The order of the calls below is the order of the facts, which profileDifferences() keeps in its
// output.
QList<ProfileFact> profileFacts(const Profile &profile)
{
    const Reader r(profile);
    QList<ProfileFact> facts;
    // For facts without a longer form: value and detail are the same text, so they can differ only
    // by value.
    const auto add = [&](const QString &name, const QString &value) {
        facts << ProfileFact { name, value, value };
    };
    // Text that is not a number gives 0, and then each numbered shortcut found below counts as
    // "none".
    const int shortcuts = r.am(Settings::ShortcutCount).toInt();
    // Beyond AM/Icons the idle screen shows none: a shortcut there counts as none.
    int last = shortcuts;
    // Anchored at both ends, so only a whole key of this form counts. For other keys captured(1)
    // is empty, toInt() gives 0 and the maximum stays as it was.
    static const QRegularExpression numbered(QStringLiteral("^(?:Program|Exec|Icon)([0-9]+)$"));
    if (const ProfileGroup *group = profile.group(profileSections().at(1).name)) {
        // With a count of 3 and a key Icon5, last becomes 5: shortcuts 4 and 5 are listed too, as
        // "none".
        for (const ProfileEntry &entry : group->entries)
            last = std::max(last, numbered.match(entry.key).captured(1).toInt());
    }
    for (int n = 1; n <= last; ++n)
        facts << program(QStringLiteral("shortcut %1").arg(n), r, 1, n, n <= shortcuts);
    // The buttons have no count of their own, so all eight are listed and the last argument is
    // true.
    for (int n = 1; n <= 8; ++n)
        facts << program(
            QStringLiteral("button %1 (%2)").arg(n).arg(QLatin1String(ButtonNames[n - 1])), r, 2, n,
            true);
    add(QStringLiteral("wallpaper"), wallpaper(r));
    add(QStringLiteral("skin"), r.am(Settings::SelectedSkin));
    // The entry's key is part of the fact's name, so a skin file that only one profile holds is
    // compared with "none".
    if (const ProfileGroup *files = profile.group(QLatin1String(SkinFilesGroup))) {
        for (const ProfileEntry &entry : files->entries)
            add(QStringLiteral("skin file %1").arg(entry.key),
                QStringLiteral("%1 bytes, SHA-1 %2")
                    .arg(embeddedContent(entry.value).value_or(QByteArray()).size())
                    .arg(QString::fromLatin1(
                        QCryptographicHash::hash(entry.value.toLatin1(), QCryptographicHash::Sha1)
                            .toHex()
                            .left(12))));
    }
    add(QStringLiteral("bar position"), r.am(Settings::BarPosition));
    add(QStringLiteral("bar style"), named(BarStyles, 3, r.am(Settings::BarStyle)));
    add(QStringLiteral("bar top"), r.am(Settings::BarTop));
    add(QStringLiteral("clock"),
        r.am(Settings::Clock) == QLatin1String("Digital")      ? QStringLiteral("digital")
            : r.am(Settings::Clock) == QLatin1String("Analog") ? QStringLiteral("analog")
                                                               : QStringLiteral("none"));
    add(QStringLiteral("date"), shown(r.am(Settings::Date)));
    add(QStringLiteral("system information"), shown(r.am(Settings::SysInfo)));
    add(QStringLiteral("notes"), shown(r.am(Settings::Notes)));
    add(QStringLiteral("shortcut name"), shown(r.am(Settings::IconText)));
    // Text that is not a number reads as 0 and so means "shortcuts"; any other number than 0 means
    // the buttons.
    add(QStringLiteral("centre key"),
        r.am(Settings::CenterKey).toInt() != 0 ? QStringLiteral("buttons until pressed")
                                               : QStringLiteral("shortcuts"));
    add(QStringLiteral("main menu"),
        r.am(Settings::Menu).toInt() == 1 ? QStringLiteral("the idle screen's own")
                                          : QStringLiteral("the platform's"));
    // Read without a fallback, unlike the settings that go through of(): a missing key gives an
    // empty value.
    add(QStringLiteral("theme"), r.get(4, QLatin1String(Ezx::Theme::Key)));
    add(QStringLiteral("language"), r.system(Settings::Language));
    add(QStringLiteral("time format"),
        r.system(Settings::TimeFormat).toInt() == 0 ? QStringLiteral("12-hour")
                                                    : QStringLiteral("24-hour"));
    add(QStringLiteral("date format"), named(DateFormats, 3, r.system(Settings::DateFormat)));
    // Uses get() directly because the key and its default text come from the phone state, not from
    // a Settings::Key.
    add(QStringLiteral("alert profile"),
        named(AlertNames, 5,
            r.get(5, QLatin1String(Ezx::PhoneState::AlertStyle),
                Ezx::PhoneState::defaultText(Ezx::PhoneState::AlertStyle))));
    return facts;
}

QStringList profileDifferences(const Profile &before, const Profile &after)
{
    const QList<ProfileFact> a = profileFacts(before);
    const QList<ProfileFact> b = profileFacts(after);
    // The hashes serve only to look facts up by name. They keep no order, which is why the names
    // are collected in a list of their own.
    QHash<QString, ProfileFact> was;
    for (const ProfileFact &fact : a)
        was.insert(fact.name, fact);
    QHash<QString, ProfileFact> now;
    for (const ProfileFact &fact : b)
        now.insert(fact.name, fact);
    // Facts in the order of the first profile, then the ones only the second has.
    QList<QString> names;
    for (const ProfileFact &fact : a)
        names << fact.name;
    // If only the second profile has a shortcut 4, its line comes after those of all the first
    // profile's facts, not next to shortcut 3.
    for (const ProfileFact &fact : b) {
        if (!was.contains(fact.name))
            names << fact.name;
    }
    QStringList lines;
    for (const QString &name : names) {
        // Stands in for a fact that one side lacks. It equals what program() gives for a shortcut
        // beyond the count, so a leftover key there makes no difference line.
        const ProfileFact none { name, QStringLiteral("none"), QStringLiteral("none") };
        const ProfileFact from = was.value(name, none);
        const ProfileFact to = now.value(name, none);
        // The short values are compared first; the details are printed only when the values are
        // equal and would not show what changed.
        if (from.value != to.value)
            lines << QStringLiteral("%1: %2 → %3").arg(name, from.value, to.value);
        else if (from.detail != to.detail)
            lines << QStringLiteral("%1: %2 → %3").arg(name, from.detail, to.detail);
    }
    return lines;
}

} // namespace Sim
