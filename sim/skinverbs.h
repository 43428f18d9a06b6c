#pragma once
// The verbs of a skin author: check a skin's files, and ask the idle screen to lay the desktop
// out again from its files. Like the others (verbs.h), each takes the arguments after its name
// and returns the process's exit code (Sim::Exit).

#include <QStringList>

namespace Sim {

int runSkin(const QStringList &args); // skinverbs.cpp
int runReload(const QStringList &args);

} // namespace Sim
