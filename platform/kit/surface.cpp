/*
 * Walks up a widget's parents to the nearest menu or popup, and maps that result to the theme's
 * background and text colours.
 */
#include "surface.h"

#include "phonetheme.h"
#include "zoptionsmenu.h"
#include "zpopup.h"

#include <QWidget>

namespace Ezx {

Surface surfaceOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const ZOptionsMenu *>(w))
            return Surface::Menu;
        if (qobject_cast<const ZPopup *>(w))
            return Surface::Popup;
        // Tested after the casts, so a popup that is itself a window still counts; parents beyond
        // the window are ignored.
        if (w->isWindow())
            break;
    }
    // A null widget also ends here.
    return Surface::Window;
}

QColor surfaceColor(Surface surface, const PhoneTheme &theme)
{
    switch (surface) {
    case Surface::Popup:
        return theme.popup;
    case Surface::Menu:
        return theme.menu;
    case Surface::Window:
        break;
    }
    return theme.window;
}

QColor surfaceText(Surface surface, const PhoneTheme &theme)
{
    switch (surface) {
    case Surface::Popup:
        return theme.popupText;
    case Surface::Menu:
        return theme.menuText;
    case Surface::Window:
        break;
    }
    return theme.windowText;
}

} // namespace Ezx
