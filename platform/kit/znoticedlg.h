#pragma once
// A notice: a title and a text that go away by themselves after a time (milliseconds), or
// earlier with the centre key, the left soft key or a cancel key. A notice shown with show()
// deletes itself once it has gone, so create it with new and keep no pointer to it; one run
// with exec() (result 0 when the time ran out, 1 when confirmed) stays the caller's.

#include "zpopup.h"

class QTimer;

class ZNoticeDlg : public ZPopup
{
    Q_OBJECT
public:
    ZNoticeDlg(int type, int ms, const QString &title, const QString &text,
        QWidget *parent = nullptr, const char *name = nullptr, bool modal = false, int flags = 0);
    ~ZNoticeDlg() override;

    int exec() override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTimer *m_timer;
    int m_ms;
    bool m_inExec = false;
};
