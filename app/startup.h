#pragma once
// The start-up steps that need no window: each is one step of the desktop's construction, kept
// here so that tests can run them on a temporary phone.

#include <QString>

namespace Startup {

// argv[0] cut after its last "/" (the "/" stays); empty when it holds none.
QString appDirFrom(const QString &argv0);

// Concatenates the four application registries into the registry dump; missing ones are
// skipped.
void dumpRegistry();

// Copies appDir's backup configuration over a missing configuration file. A plain file copy:
// nothing in appDir is ever read by a shell.
void restoreConfiguration(const QString &appDir);

// Unlocks the platform keypad when it is locked: connect, unlock, disconnect.
void unlockKeypad();

// Starts the platform's window server when its marker file exists.
void startWindowServerIfMarked();

} // namespace Startup
