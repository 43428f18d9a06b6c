/*
 * Holds the rules for what a profile may contain and turns a Profile into text and back.
 * checkEntry judges single entries; the reader uses it for entries outside [Profile], and
 * profileEntryProblem offers the same verdict to other code, so saving and reading agree. It picks
 * its rules by position in profileSections(), so that list and the checks must change together.
 * readProfile goes through the text once, line by line, and stops at the first fault, while
 * formatProfile writes what it is given without checking it.
 */
#include "profile.h"

#include "configfiles.h"
#include "settingkeys.h"
#include "skinfolder.h"

#include "currenttheme.h"
#include "phonestate.h"
#include "settingsfile.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace Sim {

namespace {

constexpr char ProfileHeader[] = "Profile";
constexpr char EndHeader[] = "End";
constexpr char FormatKey[] = "Format";
constexpr char VersionKey[] = "Version";
constexpr char SkinNameKey[] = "Name";
// Has to stay an array: embeddedContent takes the prefix length from sizeof, which on a pointer
// would give the pointer's size.
constexpr char Base64Prefix[] = "base64:";

// Each line needs its '#'. readProfile skips comments, but any other text before [Profile] makes
// it refuse the file.
const char *const Intro[] = {
    "# The idle screen's setup: its shortcuts, buttons, screen options, wallpaper and skin, and",
    "# the system settings it reads (time and date format, theme, language, alert profile).",
    "# No phone numbers, messages or notes. \"ezxphone profile restore FILE\" puts it on a phone.",
};

// Accepts what fits an int, negative numbers included. Empty text, "1.5" and 2147483648 are
// refused.
bool isNumber(const QString &value)
{
    bool ok = false;
    value.toInt(&ok);
    return ok;
}

// The keys of group AM that a profile carries, and whether each is a number. ClockPos is
// left out: the layout works it out anew.
struct AmKey
{
    const char *name;
    bool number;
};

// This table decides for saving, reading and restoring alike. A key that is not in it is not
// saved, is refused in a profile's text, and is left alone on the phone by a restore. The second
// column makes checkEntry ask for an int.
const AmKey AmKeys[] = {
    { Settings::WallType.name, false },
    { Settings::Wall.name, false },
    { Settings::WallPath.name, false },
    { Settings::WallInterval.name, true },
    { Settings::AnimationImage.name, false },
    { Settings::SelectedSkin.name, false },
    { Settings::BarTop.name, true },
    { Settings::SysInfo.name, false },
    { Settings::Notes.name, false },
    { Settings::IconText.name, false },
    { Settings::Clock.name, false },
    { Settings::Date.name, false },
    { Settings::BarPosition.name, false },
    { Settings::BarStyle.name, true },
    { Settings::CenterKey.name, true },
    { Settings::Menu.name, true },
    { Settings::ShortcutCount.name, true },
};

// Returns an empty string for an entry that may stand, otherwise the reason. The key is judged
// before the value, so an unknown key is reported as such whatever it holds.
QString checkEntry(const QString &group, const QString &key, const QString &value)
{
    const QList<ProfileSection> &sections = profileSections();
    // Numbers run from 1 to 999 without leading zeros: Program1 and Icon999 match, Program0,
    // Program01 and Exec1000 do not. For these keys and the buttons only the name is checked, not
    // the value.
    static const QRegularExpression shortcut(
        QStringLiteral("^(Program|Exec|Icon)([1-9][0-9]{0,2})$"));
    static const QRegularExpression button(QStringLiteral("^(Program|Exec|Icon)[1-8]$"));
    // restoreProfile appends the language to a directory to look for its file. Without '/' and '.'
    // in the set, the code stays a single name in that directory; an empty one fails too.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const auto unknown = [&](const QString &known) {
        return QStringLiteral("[%1] holds no key %2 (it holds %3)").arg(group, key, known);
    };
    const auto notNumber
        = [&] { return QStringLiteral("%1 '%2' is not a number").arg(key, value); };
    if (group == sections.at(0).name) {
        for (const AmKey &known : AmKeys) {
            if (key != QLatin1String(known.name))
                continue;
            if (known.number && !isNumber(value))
                return notNumber();
            if (key == QLatin1String(Settings::SelectedSkin.name) && !Skins::isName(value))
                return QStringLiteral("'%1' is not a skin name").arg(value);
            return QString();
        }
        QStringList names;
        for (const AmKey &known : AmKeys)
            names << QLatin1String(known.name);
        return unknown(names.join(QLatin1String(", ")));
    }
    if (group == sections.at(1).name)
        return shortcut.match(key).hasMatch()
            ? QString()
            : unknown(QStringLiteral("Program, Exec and Icon numbered from 1"));
    if (group == sections.at(2).name)
        return button.match(key).hasMatch()
            ? QString()
            : unknown(QStringLiteral("Program, Exec and Icon numbered 1 to 8"));
    if (group == sections.at(3).name) {
        if (key == QLatin1String(Settings::Language.name))
            return code.match(value).hasMatch()
                ? QString()
                : QStringLiteral("'%1' is not a language code").arg(value);
        if (key == QLatin1String(Settings::TimeFormat.name)
            || key == QLatin1String(Settings::DateFormat.name))
            return isNumber(value) ? QString() : notNumber();
        return unknown(QStringLiteral("LanguageType, TimeFormat, DateFormat"));
    }
    if (group == sections.at(4).name) {
        if (key != QLatin1String(Ezx::Theme::Key))
            return unknown(QLatin1String(Ezx::Theme::Key));
        // The value goes through hostPathOf later, which takes phone paths. This is also why
        // heldKeys cannot test a theme with "0" alone.
        return value.startsWith(QLatin1Char('/'))
            ? QString()
            : QStringLiteral("the theme '%1' is not a phone path").arg(value);
    }
    if (group == sections.at(5).name) {
        if (key != QLatin1String(Ezx::PhoneState::AlertStyle))
            return unknown(QLatin1String(Ezx::PhoneState::AlertStyle));
        bool ok = false;
        const int style = value.toInt(&ok);
        // ok has to be tested as well, because toInt gives 0 for text that is no number, and 0 is
        // a valid style.
        return ok && style >= 0 && style <= 4
            ? QString()
            : QStringLiteral("the alert profile '%1' is not 0 to 4").arg(value);
    }
    if (group == QLatin1String(SkinGroup)) {
        if (key != QLatin1String(SkinNameKey))
            return unknown(QLatin1String(SkinNameKey));
        return Skins::isName(value) ? QString()
                                    : QStringLiteral("'%1' is not a skin name").arg(value);
    }
    if (group == QLatin1String(SkinFilesGroup)) {
        // The key becomes a path below the skin folder on restore, so each part must be a plain
        // name. "img/a.png" passes. "../a", "/a" (its first part is empty), "a//b" and an empty
        // key are refused.
        const QStringList parts = key.split(QLatin1Char('/'));
        const bool inside = std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
            return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
                && !part.contains(QLatin1Char('\\'));
        });
        if (!inside)
            return QStringLiteral("'%1' is not a file name inside the skin folder").arg(key);
        return embeddedContent(value)
            ? QString()
            : QStringLiteral("the content of %1 is not base64:...").arg(key);
    }
    // An unknown group ends up here and counts as no problem. readProfile has turned such groups
    // away with isKnownGroup before it asks about their entries.
    return QString();
}

// [Profile] and [End] are left out on purpose: readProfile deals with both before it calls this.
bool isKnownGroup(const QString &name)
{
    for (const ProfileSection &section : profileSections()) {
        if (section.name == name)
            return true;
    }
    return name == QLatin1String(SkinGroup) || name == QLatin1String(SkinFilesGroup);
}

QString knownGroups()
{
    QStringList names { QLatin1String(ProfileHeader) };
    for (const ProfileSection &section : profileSections())
        names << section.name;
    names << QLatin1String(SkinGroup) << QLatin1String(SkinFilesGroup) << QLatin1String(EndHeader);
    for (QString &name : names)
        name = QLatin1Char('[') + name + QLatin1Char(']');
    return names.join(QLatin1String(", "));
}

} // namespace

QString profileEntryProblem(const QString &group, const QString &key, const QString &value)
{
    return checkEntry(group, key, value);
}

const QList<ProfileSection> &profileSections()
{
    // Built once, on the first call, and not changed afterwards, so references to the list and its
    // sections stay valid while the program runs.
    static const QList<ProfileSection> sections = [] {
        const QString config = QLatin1String(Files::Config);
        const QString system = QLatin1String(Files::System);
        const QString theme = QLatin1String(Files::Theme);
        const QString phone = QLatin1String(Ezx::PhoneState::FilePath);
        // The name joins the last part of the path and the group: a path ending in /ezx_system.cfg
        // with SYS_SYSTEM_SET gives "ezx_system.cfg SYS_SYSTEM_SET". Without a slash lastIndexOf
        // returns -1, and mid(0) keeps the whole path. These names are the headers in saved
        // profiles, so changing a file name or group makes older profiles unreadable.
        const auto section = [](const QString &file, const QString &group) {
            return ProfileSection { file.mid(file.lastIndexOf(QLatin1Char('/')) + 1)
                    + QLatin1Char(' ') + group,
                file, group };
        };
        // The order is relied on by number in checkEntry, readPhoneProfile and restoreProfile.
        // Moving or inserting a section means changing the indices there.
        return QList<ProfileSection> {
            section(config, QLatin1String(Settings::WallType.group)),
            section(config, QLatin1String(Settings::ProgramsGroup)),
            section(config, QLatin1String(Settings::ButtonsGroup)),
            section(system, QLatin1String(Settings::Language.group)),
            section(theme, QLatin1String(Ezx::Theme::Group)),
            section(phone, QLatin1String(Ezx::PhoneState::Group)),
        };
    }();
    return sections;
}

// The pointer leads into groups and holds only until that list changes; nullptr means there is no
// such group.
const ProfileGroup *Profile::group(const QString &name) const
{
    for (const ProfileGroup &g : groups) {
        if (g.name == name)
            return &g;
    }
    return nullptr;
}

// An absent key gives nullopt, a key with nothing after '=' gives an empty string. restoreProfile
// needs the difference: it removes the first from the phone and writes the second.
std::optional<QString> Profile::value(const QString &groupName, const QString &key) const
{
    if (const ProfileGroup *g = group(groupName)) {
        for (const ProfileEntry &entry : g->entries) {
            if (entry.key == key)
                return entry.value;
        }
    }
    return std::nullopt;
}

void Profile::set(const QString &groupName, const QString &key, const QString &value)
{
    auto it = std::find_if(
        groups.begin(), groups.end(), [&](const ProfileGroup &g) { return g.name == groupName; });
    if (it == groups.end()) {
        groups.append(ProfileGroup { groupName, 0, {} });
        // append may move the list's storage, which makes the old iterator invalid, so it is taken
        // again.
        it = groups.end() - 1;
    }
    for (ProfileEntry &entry : it->entries) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    it->entries.append(ProfileEntry { key, value, 0 });
}

QByteArray formatProfile(const Profile &profile)
{
    QStringList lines;
    for (const char *line : Intro)
        lines << QLatin1String(line);
    // Format has to be the first key: readProfile accepts nothing else in [Profile] before it.
    lines << QStringLiteral("[%1]").arg(QLatin1String(ProfileHeader))
          << QStringLiteral("%1 = %2").arg(QLatin1String(FormatKey)).arg(Profile::Format)
          << QStringLiteral("%1 = %2").arg(QLatin1String(VersionKey), profile.version);
    for (const ProfileGroup &group : profile.groups) {
        lines << QString() << QStringLiteral("[%1]").arg(group.name);
        for (const ProfileEntry &entry : group.entries)
            lines << entry.key + QLatin1String(" = ") + entry.value;
    }
    lines << QString() << QStringLiteral("[%1]").arg(QLatin1String(EndHeader));
    // The last newline matters, since readProfile takes a final line without one as cut short,
    // even if it is [End].
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// The state is in a few variables: sawFormat opens the way to other groups, inProfile routes keys
// to the header's own rules, current is the group being filled, and ended closes the file to
// further content.
Profile readProfile(const QByteArray &bytes, ProfileError *error)
{
    Profile profile;
    *error = ProfileError();
    // Hands back a copy of what was read so far, so a caller must look at error->line, which stays
    // 0 on success.
    const auto fail = [&](int line, const QString &reason) {
        error->line = line;
        error->reason = reason;
        return profile;
    };
    if (bytes.isEmpty())
        return fail(1, QStringLiteral("the file is empty: not a profile"));
    const QList<QByteArray> lines = bytes.split('\n');
    // split() leaves an empty piece after a final newline: "a\nb\n" gives three pieces and a count
    // of 2. "a\nb" gives two pieces and also a count of 2, and its last piece is caught by the
    // check for a missing line end below.
    const qsizetype count = lines.size() - (bytes.endsWith('\n') ? 1 : 0);
    bool inProfile = false;
    bool sawFormat = false;
    bool ended = false;
    QSet<QString> groupsSeen;
    QSet<QString> keysSeen;
    ProfileGroup *current = nullptr;
    for (qsizetype i = 0; i < count; ++i) {
        const int number = int(i + 1);
        QByteArray raw = lines.at(i);
        if (i == lines.size() - 1)
            return fail(number, QStringLiteral("the line is cut short: it has no line end"));
        // Files with CRLF line ends are read like those with LF.
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A new decoder for each line keeps bad bytes from affecting the next one. Cutting at '\n'
        // before decoding is sound, because that byte does not occur inside a longer UTF-8
        // sequence.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(raw);
        if (decoder.hasError() || text.contains(QChar(0)))
            return fail(number, QStringLiteral("not UTF-8 text"));
        const QString line = Ezx::SettingsFile::trimmed(text);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Blank lines and comments were skipped above, so they may still follow [End].
        if (ended)
            return fail(number, QStringLiteral("a line after [End]"));
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return fail(number, QStringLiteral("'%1' is not a group header").arg(line));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // Until Format has been accepted, the only header allowed is [Profile] as the first
            // group. [Profile] followed at once by [End] therefore fails here.
            if (!sawFormat && !(groupsSeen.isEmpty() && name == QLatin1String(ProfileHeader)))
                return fail(number,
                    QStringLiteral("not a profile: it starts with [%1] and then %2 = %3")
                        .arg(QLatin1String(ProfileHeader), QLatin1String(FormatKey))
                        .arg(Profile::Format));
            if (groupsSeen.contains(name))
                return fail(number, QStringLiteral("a second [%1]").arg(name));
            groupsSeen.insert(name);
            // Keys have to be unique within a group only; Program1 may appear both among the
            // shortcuts and among the buttons.
            keysSeen.clear();
            inProfile = name == QLatin1String(ProfileHeader);
            current = nullptr;
            if (name == QLatin1String(EndHeader)) {
                ended = true;
                continue;
            }
            if (inProfile)
                continue;
            if (!isKnownGroup(name))
                return fail(number,
                    QStringLiteral("a profile has no group [%1]; it has %2")
                        .arg(name, knownGroups()));
            profile.groups.append(ProfileGroup { name, number, {} });
            // The pointer would dangle once another group is appended, but each header replaces it
            // before the next entry is stored.
            current = &profile.groups.last();
            continue;
        }
        // The first '=' separates, so values may hold more of them, as in "a.png = base64:QQ==".
        // The test below refuses both a missing '=' (-1) and an empty key (0).
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return fail(number,
                QStringLiteral("'%1' is neither a group header [...] nor a KEY = VALUE line")
                    .arg(line));
        const QString key = Ezx::SettingsFile::trimmed(line.left(equals));
        const QString value = Ezx::SettingsFile::trimmed(line.mid(equals + 1));
        if (groupsSeen.isEmpty())
            return fail(number,
                QStringLiteral("not a profile: it starts with [%1] and then %2 = %3")
                    .arg(QLatin1String(ProfileHeader), QLatin1String(FormatKey))
                    .arg(Profile::Format));
        if (keysSeen.contains(key))
            return fail(number, QStringLiteral("a second %1 in this group").arg(key));
        keysSeen.insert(key);
        if (inProfile) {
            if (!sawFormat) {
                if (key != QLatin1String(FormatKey))
                    return fail(number,
                        QStringLiteral("the first line of [%1] is %2 = %3")
                            .arg(QLatin1String(ProfileHeader), QLatin1String(FormatKey))
                            .arg(Profile::Format));
                // Compared as text, so "01" does not pass for 1. Since this comes before any other
                // group, a profile of another format is refused for its format, not for some group
                // or key in it.
                if (value != QString::number(Profile::Format))
                    return fail(number,
                        QStringLiteral("profile format %1; this ezxphone reads format %2")
                            .arg(value)
                            .arg(Profile::Format));
                sawFormat = true;
            } else if (key == QLatin1String(VersionKey)) {
                profile.version = value;
            } else {
                return fail(number,
                    QStringLiteral("[%1] holds %2 and %3 only")
                        .arg(QLatin1String(ProfileHeader), QLatin1String(FormatKey),
                            QLatin1String(VersionKey)));
            }
            continue;
        }
        // current is not null here: lines before the first header, in [Profile] or after [End]
        // have been dealt with, and an unknown header has ended the reading.
        const QString reason = checkEntry(current->name, key, value);
        if (!reason.isEmpty())
            return fail(number, reason);
        current->entries.append(ProfileEntry { key, value, number });
    }
    // Reached by a file of comments and blank lines, or by one that stops right after [Profile].
    // The line reported is the one after the last, 11 for a file of ten lines.
    if (!sawFormat)
        return fail(
            int(count) + 1, QStringLiteral("not a profile: it has no [Profile] with Format"));
    if (!ended)
        return fail(int(count) + 1,
            QStringLiteral("the profile ends before its [End] line: it was cut short"));
    // Checked after the loop because the groups may come in any order, with [Skin] after [Skin
    // files]. The error points to the header of [Skin files].
    const ProfileGroup *files = profile.group(QLatin1String(SkinFilesGroup));
    if (files && !profile.value(QLatin1String(SkinGroup), QLatin1String(SkinNameKey)))
        return fail(files->line,
            QStringLiteral("[%1] without a [%2] Name")
                .arg(QLatin1String(SkinFilesGroup), QLatin1String(SkinGroup)));
    return profile;
}

QString embeddedFile(const QByteArray &content)
{
    // toBase64 puts in no line breaks, so a file of any length stays one line of the profile. An
    // empty file becomes the bare prefix.
    return QLatin1String(Base64Prefix) + QString::fromLatin1(content.toBase64());
}

std::optional<QByteArray> embeddedContent(const QString &value)
{
    if (!value.startsWith(QLatin1String(Base64Prefix)))
        return std::nullopt;
    // sizeof counts the closing null: 8 for "base64:", less 1 gives the 7 characters to skip.
    // Without the abort option Qt passes over invalid characters, and damaged content would decode
    // to something else without notice.
    const QByteArray::FromBase64Result result
        = QByteArray::fromBase64Encoding(value.mid(qsizetype(sizeof Base64Prefix) - 1).toLatin1(),
            QByteArray::AbortOnBase64DecodingErrors);
    // Tests the decoding status, not the length, so an empty file comes back as an empty array and
    // not as nullopt.
    if (!result)
        return std::nullopt;
    return result.decoded;
}

} // namespace Sim
