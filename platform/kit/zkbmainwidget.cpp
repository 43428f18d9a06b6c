/*
 * Offers key presses and releases to the soft-key bar first; only what softKey() does not take
 * goes on to ZMainWidget and from there to keyPressEvent().
 */
#include "zkbmainwidget.h"

#include "keyrouting.h"
#include "zsoftkey.h"

#include <QKeyEvent>

ZKbMainWidget::ZKbMainWidget(int headerType, QWidget *parent, const char *name, int flags)
    : ZMainWidget(headerType, parent, name, flags)
{
}

ZKbMainWidget::~ZKbMainWidget() = default;

bool ZKbMainWidget::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (Ezx::KeyRouting::softKey(softKey(), key))
            return true;
    }
    return ZMainWidget::event(event);
}

void ZKbMainWidget::keyPressEvent(QKeyEvent *event)
{
    // An ignored key moves on to the parent widget.
    event->ignore();
}
