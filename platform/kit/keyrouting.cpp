#include "keyrouting.h"

#include "phonekeys.h"
#include "zsoftkey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Ezx::KeyRouting {

bool softKey(ZSoftKey *bar, QKeyEvent *event)
{
    const int key = event->key();
    if (!bar || (key != Keys::SoftLeft && key != Keys::SoftRight))
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress && !event->isAutoRepeat())
        bar->click(key == Keys::SoftLeft ? ZSoftKey::LEFT : ZSoftKey::RIGHT);
    return true;
}

bool forwardToFocus(QWidget *window, QKeyEvent *event, bool &guard)
{
    QWidget *focus = window->focusWidget();
    if (guard || !focus || focus == window || !window->isAncestorOf(focus) || !focus->isVisible())
        return false;
    guard = true;
    QCoreApplication::sendEvent(focus, event);
    guard = false;
    return true;
}

} // namespace Ezx::KeyRouting
