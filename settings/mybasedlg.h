#pragma once
// The base of every full-screen dialog: a keyboard main window that runs like a modal dialog.
// exec() shows it and waits in a nested event loop until done() ends that loop.

#include "zkbmainwidget.h"

#include <QPointer>

class QEventLoop;

class MyBaseDlg : public ZKbMainWidget
{
    Q_OBJECT
public:
    MyBaseDlg();
    ~MyBaseDlg() override;

    int exec();
    int result() const { return m_result; }
    bool isWaiting() const { return m_inLoop; }

protected Q_SLOTS:
    virtual void done(int r);
    virtual void accept();
    virtual void reject();

private:
    bool m_inLoop = false;
    int m_result = 0;
    QPointer<QEventLoop> m_loop;
};
