/*
 * A popup with a one-shot timer that ends it through done(), where m_inExec decides whether the
 * object frees itself.
 */
#include "znoticedlg.h"

#include "phonekeys.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

ZNoticeDlg::ZNoticeDlg(int type, int ms, const QString &title, const QString &text, QWidget *parent,
    const char *name, bool modal, int flags)
    : ZPopup(type, parent, name, modal, flags, 0)
    , m_timer(new QTimer(this))
    , m_ms(ms)
{
    setTitle(title);
    setInstructText(text);
    setSoftkeyTextLeft(Ezx::KitText::Ok);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { done(0); });
}

ZNoticeDlg::~ZNoticeDlg() = default;

int ZNoticeDlg::exec()
{
    m_inExec = true;
    // The notice can be destroyed while exec() runs, so the guard is checked before the member is
    // written.
    QPointer<ZNoticeDlg> self(this);
    const int result = ZPopup::exec();
    if (self)
        m_inExec = false;
    return result;
}

void ZNoticeDlg::done(int result)
{
    // A notice closed early must not have done() called a second time by its timer.
    m_timer->stop();
    ZPopup::done(result);
    // Nobody waits for a notice that was only shown: it cleans up after itself.
    if (!m_inExec)
        deleteLater();
}

void ZNoticeDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Ezx::Keys::Select) {
        event->accept();
        accept();
        return;
    }
    event->ignore();
}

void ZNoticeDlg::showEvent(QShowEvent *event)
{
    ZPopup::showEvent(event);
    if (m_ms > 0)
        m_timer->start(m_ms);
}
