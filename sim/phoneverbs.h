#pragma once
// The verbs that drive the application in front and the phone's setup: keys, screenshots,
// return to idle, theme, language and clock. Like the others (verbs.h), each takes the
// arguments after its name and returns the process's exit code (Sim::Exit).

#include <QStringList>

namespace Sim {

int runKey(const QStringList &args); // screenverbs.cpp
int runScreenshot(const QStringList &args);
int runIdle(const QStringList &args);
int runTheme(const QStringList &args); // setupverbs.cpp
int runLanguage(const QStringList &args);
int runClock(const QStringList &args);

} // namespace Sim
