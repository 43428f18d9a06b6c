#pragma once
// What every verb of the simulator shares: its exit codes, its output and error lines, and the
// checks for the session bus.

#include <QString>

namespace Sim {

enum Exit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// A line on standard output, flushed at once so that a reader of a pipe sees it.
void printLine(const QString &line);
// "ezxphone VERB: MESSAGE" on standard error.
void printError(const QString &verb, const QString &message);

// A bad command line: the message and a pointer to the verb's help. Returns ExitUsage.
int usageError(const QString &verb, const QString &message);
// Something the verb needs is missing. Returns ExitFailed.
int failure(const QString &verb, const QString &message);

// True when the session bus can be reached; otherwise says so for the verb.
bool requireBus(const QString &verb);

// Waits until what this process has sent on the QCop bus has left it, so that a verb can exit
// without losing its message.
void flushBus();

} // namespace Sim
