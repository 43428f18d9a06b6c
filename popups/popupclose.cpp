/*
 * Lets popups reach the desktop without holding a pointer to it: the main widget is looked up at
 * each call, and without a ScreenX there nothing happens.
 */
#include "popupclose.h"

#include "popupslog.h"
#include "screenx.h"
#include "zapplication.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

ScreenX *desktop()
{
    auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance());
    return app ? qobject_cast<ScreenX *>(app->mainWidget()) : nullptr;
}

} // namespace

namespace Popups {

void closed()
{
    if (ScreenX *screen = desktop())
        screen->cancelcall();
}

void noticesCleared()
{
    if (ScreenX *screen = desktop())
        screen->clearNoti();
}

void callDesktopLater(const char *slot)
{
    ScreenX *screen = desktop();
    if (!screen)
        return;
    // The slot is found by its bare name at run time, so a misspelt one shows up only as this
    // warning.
    if (!QMetaObject::invokeMethod(screen, slot, Qt::QueuedConnection))
        qCWarning(lcPopups, "the desktop has no %s()", slot);
}

} // namespace Popups
