#pragma once
// A phone's idle-screen setup as one text file: the idle screen's own settings (its shortcuts,
// buttons, screen options, wallpaper and skin choice), the system settings it reads (time and
// date format, theme, language, alert profile) and, when its skin is not a shipped one, that
// skin by name and, if asked, its files. Written in the notation of the settings files, groups
// and keys in a fixed order, so that a diff tool and a person can read it:
//
//   [Profile]
//   Format = 1
//   Version = 0.1
//   [ezx_sorbenix.cfg AM]
//   Walltype = Default
//   ...
//   [ezx_system.cfg SYS_SYSTEM_SET]
//   TimeFormat = 0
//   [End]
//
// Every group but [Profile], [Skin], [Skin files] and [End] stands for one group of one phone
// file. It holds no phone numbers, messages or notes. [End] closes the file, so a profile cut
// short at a line end is seen as such.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace Sim {

// A group of a phone's settings file that a profile carries.
struct ProfileSection
{
    QString name; // in the profile: the file's name and the group, "ezx_sorbenix.cfg AM"
    QString phoneFile; // a phone path
    QString group;
};

// The profile's groups of phone files, in the order a profile holds them.
const QList<ProfileSection> &profileSections();
inline constexpr char SkinGroup[] = "Skin"; // Name: a skin that is not shipped
inline constexpr char SkinFilesGroup[] = "Skin files"; // its files: path = base64:...

struct ProfileEntry
{
    QString key;
    QString value;
    int line = 0; // in the file it was read from
};

struct ProfileGroup
{
    QString name;
    int line = 0;
    QList<ProfileEntry> entries;
};

struct Profile
{
    static constexpr int Format = 1;

    QString version; // the program version that wrote it
    QList<ProfileGroup> groups; // in file order, without [Profile] and [End]

    const ProfileGroup *group(const QString &name) const;
    std::optional<QString> value(const QString &group, const QString &key) const;
    // Adds the entry to the group, which is added at the end when it is new.
    void set(const QString &group, const QString &key, const QString &value);
};

// Where reading stopped: the bad line and why; line 0 when the whole file was good.
struct ProfileError
{
    int line = 0;
    QString reason;
};

// Why the entry cannot stand in the profile's group; empty when it can.
QString profileEntryProblem(const QString &group, const QString &key, const QString &value);

// The profile as text.
QByteArray formatProfile(const Profile &profile);
// A profile from its text. *error names the first bad line (or the line after the last when
// the file is cut short); the profile is then not to be used.
Profile readProfile(const QByteArray &bytes, ProfileError *error);

// A skin file's content as a profile's value, and back (nullopt when it is not one).
QString embeddedFile(const QByteArray &content);
std::optional<QByteArray> embeddedContent(const QString &value);

} // namespace Sim
