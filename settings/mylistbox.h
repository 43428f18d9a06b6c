#pragma once
// The shortcut editor's list: while a row is picked up (its column 4 reads "Yes"), Up and Down
// move that row instead of the highlight, stopping at the ends.

#include "zlistbox.h"

class myListBox : public ZListBox
{
    Q_OBJECT
public:
    myListBox(const QString &layout, QWidget *parent);

    // The column that marks a picked-up row.
    static constexpr int PickedColumn = 4;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
