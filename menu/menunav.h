#pragma once
// The menu's arithmetic: the window of eight slots over the folder's entries, the wraps of
// Left and Right, where the row stands, which arrows show, and which pictures the big icon of an
// entry is looked for in.

#include "menumodel.h"

#include <QList>
#include <QString>

namespace Menu {

inline constexpr int WindowSlots = 8;
inline constexpr int SlotPitch = 25; // x distance between two slots of the row

// x of slot 1: a short folder centres its row, a full one starts at 23.
int rowStart(int count);

// Left and Right move the selection one entry, wrapping at both ends, and set the slide that
// shows it. In an empty folder they do nothing.
void stepLeft(Model &m);
void stepRight(Model &m);

// The arrows tell that entries lie beyond the window.
bool leftArrowShown(const Model &m);
bool rightArrowShown(const Model &m);

// The entry that is shown at rest while the selected one slides in (the one just left).
// Wraps at both ends; -1 in an empty folder.
int leavingIndex(const Model &m);
// The selected entry's index, or -1 when the selection names no entry.
int shownIndex(const Model &m);

// The large-picture name of an icon: "/a/x_usr.png" gives "/a/x_big.png" (its last 8
// characters replaced), "calc_small" gives "calc_big" (its last 6).
QString bigName(const QString &icon);

struct PictureLookup
{
    enum Kind { PlatformIcon, File };
    Kind kind;
    QString name;
    bool operator==(const PictureLookup &o) const { return kind == o.kind && name == o.name; }
};
// Where an entry's big picture is looked for, in order; the first that gives a picture wins.
QList<PictureLookup> bigPictureLookups(const QString &icon);

} // namespace Menu
