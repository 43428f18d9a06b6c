// Runs the desktop to its first full frame and ends the process there, so what the process
// did from exec until then is what is measured (bench/startup.sh times it and counts it). The
// desktop is built as the program's main() builds it, with APPDIR (a program directory) as where
// it runs from, on the phone of EZX_ROOT:
//
//   bench_startup desktop APPDIR [--idle SECONDS]
//
// With --idle it prints its resident memory at the first frame and after SECONDS of idling
// (firstframe.h). The bare window it is held against is bench_startup_baseline, plain Qt.

#include "firstframe.h"
#include "screenx.h"
#include "zapplication.h"

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 2 ? argv[1] : "";
    if (mode == "desktop") {
        // The program finds its files next to argv[0].
        QByteArray argv0 = QByteArray(argv[2]) + "/sorbenix";
        int appArgc = 1;
        char *appArgv[] = { argv0.data(), nullptr };
        auto app = std::make_unique<ZApplication>(appArgc, appArgv, ZApplication::GuiClient);
        auto desktop = std::make_unique<ScreenX>(nullptr, nullptr, 0);
        FirstFrame frame(desktop.get(), FirstFrame::idleSeconds(argc, argv, 3));
        return app->exec();
    }
    std::fprintf(stderr, "usage: bench_startup desktop APPDIR [--idle SECONDS]\n");
    return 2;
}
