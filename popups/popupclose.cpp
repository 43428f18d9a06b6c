#include "popupclose.h"

#include "screenx.h"
#include "zapplication.h"

#include <QCoreApplication>

namespace Popups {

void closed()
{
    auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance());
    if (auto *desktop = app ? qobject_cast<ScreenX *>(app->mainWidget()) : nullptr)
        desktop->cancelcall();
}

} // namespace Popups
