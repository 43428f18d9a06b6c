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
int runMemory(const QStringList &args);
int runKeypadLock(const QStringList &args);
int runLcd(const QStringList &args); // eventverbs.cpp
int runNotify(const QStringList &args);
int runHardkey(const QStringList &args);
int runApp(const QStringList &args); // appverbs.cpp
int runPlayer(const QStringList &args); // playerverbs.cpp
int runKeyMap(const QStringList &args); // keymapverb.cpp

// Driving the application in front and the phone's setup.
int runKey(const QStringList &args); // screenverbs.cpp
int runScreenshot(const QStringList &args);
int runIdle(const QStringList &args);
int runTheme(const QStringList &args); // setupverbs.cpp
int runLanguage(const QStringList &args);
int runClock(const QStringList &args);

// Recording a phone session and replaying it.
int runRecord(const QStringList &args); // recordverb.cpp
int runReplay(const QStringList &args); // replayverb.cpp
int runPrivate(const QStringList &args); // privateverb.cpp
// A phone's idle-screen setup as one file: save, restore, diff, show.
int runProfile(const QStringList &args); // profileverb.cpp

// A skin author's: check a skin's files, ask the idle screen to lay the desktop out again.
int runSkin(const QStringList &args); // skinverbs.cpp
int runReload(const QStringList &args);
// The gallery's entry is runGallery (gallery.h, in the gallery's own area).
} // namespace Sim
