#include "screenx.h"
#include "zapplication.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char **argv)
{
    auto app = std::make_unique<ZApplication>(argc, argv, ZApplication::GuiClient);
    auto desktop = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    const int result = app->exec();
    const bool again = desktop->restartAsked();
    // The desktop goes before the application object it was built on.
    desktop.reset();
    app.reset();
    if (again) {
        // The same process, arguments and environment: a start like the first.
        ::execv("/proc/self/exe", argv);
        std::perror("sorbenix: cannot start again");
    }
    return result;
}
