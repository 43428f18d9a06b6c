#include "screenx.h"
#include "zapplication.h"

#include <memory>

int main(int argc, char **argv)
{
    auto app = std::make_unique<ZApplication>(argc, argv, ZApplication::GuiClient);
    auto desktop = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    const int result = app->exec();
    // The desktop goes before the application object it was built on.
    desktop.reset();
    app.reset();
    return result;
}
