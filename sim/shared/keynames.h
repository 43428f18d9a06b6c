#pragma once
// The names of the phone's keys on the simulator's command line: the Qt names without "Key_"
// (RETURN, ENTER, LEFT, UP, RIGHT, DOWN, PRIOR, NEXT, F1 to F35, 0 to 9, ASTERISK, NUMBERSIGN)
// and SOFTLEFT and SOFTRIGHT for the two soft keys.

#include <QString>
#include <QStringList>

#include <optional>

namespace Sim {

// The Qt 2 key code of a name (any letter case), as key(int,int,int) carries it.
std::optional<int> qt2KeyCode(const QString &name);

// Every name but the function keys after F1, for help and error texts.
QStringList keyNameSummary();

} // namespace Sim
