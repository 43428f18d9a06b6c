/*
 * Checks the highlighted row's marker on each key press to decide whether the key moves the row or
 * goes to the base list.
 */
#include "mylistbox.h"

#include "zlistboxitem.h"

#include <QKeyEvent>

myListBox::myListBox(const QString &layout, QWidget *parent)
    : ZListBox(layout, parent, 0, 40)
{
}

void myListBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const int r = currentItem();
    const bool picked
        = r >= 0 && item(r)->getSubItemText(PickedColumn, 0, false) == QLatin1String("Yes");
    if (!picked || (key != Qt::Key_Up && key != Qt::Key_Down)) {
        ZListBox::keyPressEvent(event);
        return;
    }
    // Accepted even at the ends, where nothing moves, so the highlight never leaves a picked-up
    // row.
    event->accept();
    if (key == Qt::Key_Up && r > 0)
        moveItem(r - 1, r);
    else if (key == Qt::Key_Down && r < count() - 1)
        moveItem(r + 1, r);
}
