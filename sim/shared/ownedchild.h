#pragma once
// A program this process starts that must not outlive it: it runs in a process group of its own
// (ending the group ends what it started too) and the kernel kills it when the thread that
// started it ends, however this process ends (SIGKILL included; Linux).

#include <QProcess>

namespace Sim {

// Set before process.start().
void endWithOwner(QProcess &process);

} // namespace Sim
