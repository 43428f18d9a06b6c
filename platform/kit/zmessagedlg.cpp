/*
 * A title-and-text popup whose constructor picks the soft keys from the message type and whose
 * timer runs only between show and hide.
 */
#include "zmessagedlg.h"

#include "phonekeys.h"

#include <QKeyEvent>
#include <QTimer>

ZMessageDlg::ZMessageDlg(const QString &title, const QString &text, int type, int timeout,
    QWidget *parent, const char *name, bool modal, int flags)
    : ZPopup(0, parent, name, modal, flags, 0)
    , m_messageType(type)
    , m_timeout(new QTimer(this))
{
    setTitle(title);
    setInstructText(text);
    if (type == YesNo) {
        setSoftkeyTextLeft(Ezx::KitText::Yes);
        setSoftkeyTextRight(Ezx::KitText::No);
    } else {
        setSoftkeyTextLeft(Ezx::KitText::Ok);
    }
    m_timeout->setSingleShot(true);
    // A timeout of 0 or less leaves the interval at 0, which showEvent() reads as no time limit.
    if (timeout > 0)
        m_timeout->setInterval(timeout);
    connect(m_timeout, &QTimer::timeout, this, &ZPopup::reject);
}

ZMessageDlg::~ZMessageDlg() = default;

void ZMessageDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Ezx::Keys::Select) {
        event->accept();
        accept();
        return;
    }
    event->ignore();
}

void ZMessageDlg::showEvent(QShowEvent *event)
{
    ZPopup::showEvent(event);
    if (m_timeout->interval() > 0)
        m_timeout->start();
}

void ZMessageDlg::hideEvent(QHideEvent *event)
{
    // Without this, a timer still running could reject a dialog that has already been answered.
    m_timeout->stop();
    ZPopup::hideEvent(event);
}
