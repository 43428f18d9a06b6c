#pragma once
// What a gallery run takes and where it writes it: its command line, checked against the
// program directory (its skins and languages), the phone it copies (its themes) and the folders
// it writes. Every fault of the command line is found here, before any phone starts.

#include "gallerystates.h"
#include "profile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Sim {

struct Choice
{
    QList<Shot> shots; // in contact-sheet order, the unreachable ones included
    QList<Layout> extraSkins; // skin folders named on the command line
    QString programDir; // where ezxphone, sorbenix and their files are
    QString phone; // the device root each private phone copies
    bool ownPhone = false; // phone is the user's (--phone): its idle-screen settings stay
    std::optional<Profile> profile; // written into each private phone (--profile)
    QString out; // the gallery's folder, or empty
    QString verify; // the golden folder to compare with, or empty
    QString record; // the golden folder to write, or empty
    int jobs = 0; // phones at a time; 0 picks by the machine
    bool live = false; // on the running phone instead of private ones
};

// The choice the arguments make; false with the reason (a usage error) when they make none.
bool chooseFrom(const QStringList &args, Choice *choice, QString *problem);

// A folder the gallery can write in, made when missing; the reason when it cannot be.
QString writableFolder(const QString &path);

} // namespace Sim
