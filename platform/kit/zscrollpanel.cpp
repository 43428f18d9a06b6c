/*
 * Places child widgets at fixed pixel positions without any layout, adopting a widget in
 * addChild() and afterwards moving only those it already holds.
 */
#include "zscrollpanel.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPanel, "ezx.widgets.panel", QtInfoMsg)

ZScrollPanel::ZScrollPanel(QWidget *parent, const char *name, int flags, int classId)
    : QWidget(parent)
{
    Q_UNUSED(flags);
    Q_UNUSED(classId);
    if (name)
        setObjectName(QLatin1String(name));
    // The full-screen background behind the panel shows through it.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

ZScrollPanel::~ZScrollPanel() = default;

void ZScrollPanel::addChild(QWidget *child, int x, int y)
{
    if (!child || child == this)
        return;
    if (child->parentWidget() != this)
        child->setParent(this);
    child->move(x, y);
    // Needed after setParent(), which hides the widget; it also brings back a child hidden
    // earlier.
    child->show();
}

void ZScrollPanel::moveChild(QWidget *child, int x, int y)
{
    if (!child)
        return;
    if (child->parentWidget() != this) {
        qCDebug(lcPanel) << "moveChild: not on the panel" << child;
        return;
    }
    child->move(x, y);
}
