#pragma once
// A phone's profile read from its files, and a profile written back into them. The phone's
// files are found through hostPathOf (Ezx::devicePath for this process's phone; a gallery's
// copies lie elsewhere); skins through the program directory beside this program.

#include "profile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Sim {

using HostPathOf = std::function<QString(const QString &phonePath)>;

// This process's phone (EZX_ROOT).
HostPathOf currentPhone();
// The phone copy whose root is the host folder root.
HostPathOf phoneAt(const QString &root);

// The program directory's skins that come with the program.
bool isShippedSkin(const QString &name);

// The phone's profile. A skin that is not shipped is named, and with withSkin its files are
// embedded. False, with *error, when a file cannot be read.
bool readPhoneProfile(
    const HostPathOf &hostPathOf, bool withSkin, Profile *profile, QString *error);

// What a restore changed, for telling the running programs.
struct RestoreResult
{
    bool themeChanged = false;
    bool languageChanged = false;
    QStringList notes; // what the user should know (a named skin that is not installed)
};

// Writes the profile into the phone: each file in one atomic batch under its lock, the idle
// screen's settings file last. An embedded skin goes into programDir's skins ("" for the
// program directory beside this program) first, only where no such skin is or the same one:
// a different skin of that name refuses the whole restore before anything is written.
bool restoreProfile(const Profile &profile, const HostPathOf &hostPathOf, RestoreResult *result,
    QString *error, const QString &programDir = QString());

} // namespace Sim
