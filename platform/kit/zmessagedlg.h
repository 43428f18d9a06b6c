#pragma once
// The platform's message popup: a title and a text. Type 1 asks a yes/no question: "Yes" (left
// soft key or centre key) ends exec() with 1, "No" with 0. Type 2 informs: "OK" ends it with 1.
// A time-out above 0 (milliseconds) ends it with 0 when nobody answered.

#include "zpopup.h"

class QTimer;

class ZMessageDlg : public ZPopup
{
    Q_OBJECT
public:
    enum MessageType { YesNo = 1, Information = 2 };

    ZMessageDlg(const QString &title, const QString &text, int type = Information, int timeout = 0,
        QWidget *parent = nullptr, const char *name = nullptr, bool modal = true, int flags = 0);
    ~ZMessageDlg() override;

    int messageType() const { return m_messageType; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_messageType;
    QTimer *m_timeout;
};
