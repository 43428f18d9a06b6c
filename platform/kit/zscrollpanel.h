#pragma once
// A transparent panel on which screens place their elements at pixel positions. Positions are
// relative to the panel's top-left corner; a child moved to (321, 321) lies outside the visible
// area, which is how screens hide an element without deleting it.

#include <QWidget>

class ZScrollPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ZScrollPanel(
        QWidget *parent = nullptr, const char *name = nullptr, int flags = 0, int classId = 4);
    ~ZScrollPanel() override;

    // Makes the widget a child of the panel (if it is not yet), puts it at (x, y) and shows it.
    void addChild(QWidget *child, int x, int y);
    // Moves a child of the panel; a widget that is not on the panel is left alone.
    void moveChild(QWidget *child, int x, int y);
};
