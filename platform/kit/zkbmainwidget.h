#pragma once
// A main window that takes the phone's keys. The two soft keys (Ezx::Keys::SoftLeft and
// SoftRight) act as clicks on the window's soft-key bar before any keyPressEvent sees them.
// A focused child sees every key first and what it ignores comes here (Ezx::KeyRouting).
// Screens override keyPressEvent and need not pass keys back.

#include "zmainwidget.h"

class ZKbMainWidget : public ZMainWidget
{
    Q_OBJECT
public:
    ZKbMainWidget(int headerType = DialogHeader, QWidget *parent = nullptr,
        const char *name = nullptr, int flags = 0);
    ~ZKbMainWidget() override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
