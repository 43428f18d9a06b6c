#pragma once
// The verbs that record a phone session and replay it. Like the others (verbs.h), each takes
// the arguments after its name and returns the process's exit code (Sim::Exit).

#include <QStringList>

namespace Sim {

int runRecord(const QStringList &args); // recordverb.cpp
int runReplay(const QStringList &args); // replayverb.cpp

} // namespace Sim
