#pragma once
// The simulator's verbs. Each takes the arguments after its name (help is handled before) and
// returns the process's exit code (Sim::Exit).

#include <QStringList>

namespace Sim {

int runServe(const QStringList &args); // serve.cpp
int runSend(const QStringList &args); // busverbs.cpp
int runWatch(const QStringList &args);
int runState(const QStringList &args); // stateverbs.cpp
int runSlider(const QStringList &args);
int runCall(const QStringList &args);
int runAirplane(const QStringList &args);
int runBluetooth(const QStringList &args);
int runKeypadLock(const QStringList &args);
int runLcd(const QStringList &args); // eventverbs.cpp
int runNotify(const QStringList &args);
int runHardkey(const QStringList &args);
int runApp(const QStringList &args); // appverbs.cpp
int runPlayer(const QStringList &args); // playerverbs.cpp
int runKeyMap(const QStringList &args); // keymapverb.cpp

} // namespace Sim
