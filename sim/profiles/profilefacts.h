#pragma once
// A profile in the user's terms: one fact per thing the user sets ("shortcut 3: Contacts",
// "wallpaper: theme", "time format: 24-hour"), in a fixed order, each with the value a missing
// key means. Two profiles differ where their facts do.

#include "profile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Sim {

struct ProfileFact
{
    QString name;
    QString value;
    QString detail; // the whole of it, when value is short ("Contacts" of a shortcut)
};

QList<ProfileFact> profileFacts(const Profile &profile);

// One line per fact that differs, in the order of the facts: "shortcut 3: Contacts → Camera",
// or with the details when only they differ.
QStringList profileDifferences(const Profile &before, const Profile &after);

} // namespace Sim
