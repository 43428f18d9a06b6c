/*
 * Turns soft-key events into clicks on a bar, and picks the widget inside a window that takes a
 * key.
 */
#include "keyrouting.h"

#include "phonekeys.h"
#include "zsoftkey.h"

#include <QKeyEvent>
#include <QWidget>

namespace Ezx::KeyRouting {

bool softKey(ZSoftKey *bar, QKeyEvent *event)
{
    const int key = event->key();
    if (!bar || (key != Keys::SoftLeft && key != Keys::SoftRight))
        return false;
    event->accept();
    // Releases and auto-repeats are accepted without a click, so holding a key clicks once.
    if (event->type() == QEvent::KeyPress && !event->isAutoRepeat())
        bar->click(key == Keys::SoftLeft ? ZSoftKey::LEFT : ZSoftKey::RIGHT);
    return true;
}

QWidget *receiver(QWidget *target)
{
    if (!target || !target->isWindow())
        return target;
    QWidget *focus = target->focusWidget();
    if (!focus || focus == target || !focus->isVisible() || !target->isAncestorOf(focus))
        return target;
    return focus;
}

} // namespace Ezx::KeyRouting
