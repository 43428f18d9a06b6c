#pragma once
// The application menu's model: the folder shown, built from the registry dump (one group per
// entry, named by its UUID without braces) and the user menu tree (one group per folder, its
// entries in Items), and the way down from the main menu with the positions remembered on it.
// The model outlives every menu dialog: one instance serves them all (model()).
//
// The rules are free functions on a Model so that they can be run on any instance.

#include <QString>
#include <QStringList>

#include <array>

class ZConfig;

namespace Menu {

inline constexpr char MainMenuId[] = "2a58c0d6-05c6-45aa-8938-63059d41a4e9";
// Depths 0 to 4 remember where the user was; deeper folders always open at (1, 0).
inline constexpr int RememberedDepths = 5;

// Slide of the big picture: none, the new one enters from the left, or from the right.
enum SlideDirection { NoSlide = 0, FromLeft = 1, FromRight = 2 };

struct Position
{
    int selection = 1; // slot 1..8 of the visible window
    int first = 0; // entry shown in slot 1
    bool operator==(const Position &o) const
    {
        return selection == o.selection && first == o.first;
    }
};

struct Model
{
    QString menuFolder; // UUID of the folder shown
    QStringList menuItems; // that folder's Items, as read
    // One element per shown entry, the four in step.
    QStringList menuNames; // translated names
    QStringList menuIcons; // resolved icons: a platform icon name, or a file path
    QStringList menuActions; // Action of each entry ("-" when it has none)
    QStringList menuIds; // UUIDs without braces
    int menuCount = 0;
    int menuSelection = 1;
    int menuFirst = 0;
    int menuDepth = 0; // 0 at the main menu, one more for each folder entered
    QString menuPath = QLatin1String(MainMenuId); // folder UUIDs from the main menu, ";"-joined
    std::array<Position, RememberedDepths> savedPositions {};
    int slideDirection = NoSlide;

    // Index of the selected entry (may lie outside the lists in an empty folder).
    int selectedIndex() const { return menuFirst + menuSelection - 1; }
};

// The program's one model, shared by every menu dialog.
Model &model();

// What a folder is loaded from.
struct Sources
{
    const ZConfig &dump; // the registry dump
    const ZConfig &tree; // the user menu tree
    const ZConfig &language; // the language file
};

// A registry Directory with a leading "../.." dropped: the last "../.." must stand at 0.
QString installDirectory(const QString &directory);
// A registry BigIcon made usable: a relative path is taken inside the directory; a platform
// icon name (no "/") and an absolute path stay as they are.
QString resolveIcon(const QString &directory, const QString &bigIcon);

// A new menu dialog: the main menu, depth 0, no slide, every remembered position (1, 0).
void startMenu(Model &m);

// Loads one folder into the model and returns its title. Entries without a Name are left out;
// the position remembered for the depth is taken when at least one entry is shown.
QString loadFolder(Model &m, const QString &folder, const Sources &sources);

// Going down into a folder: remembers the position of the depth left and returns the folder to
// load next (the id itself).
QString EnterFolder(Model &m, const QString &id);
// Going up one folder: stops any slide and returns the parent folder to load, whose load
// restores the position it was left at.
QString LeaveFolder(Model &m);

} // namespace Menu
