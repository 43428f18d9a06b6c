/*
 * Shows a centred "Calling" label and keeps the screen in step with the shared InCall state. The
 * constructor sets InCall to 1 and then watches for changes. The call can end from this side
 * through hangUp(), which writes 0, or from outside, when stateChanged() finds 0. Both paths share
 * m_ended, so finished() is emitted once at most.
 */
#include "callscreen.h"

#include "phonekeys.h"
#include "phonestate.h"
#include "phonestatewatcher.h"
#include "phonetheme.h"
#include "zsoftkey.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcCall, "ezx.standin.call", QtInfoMsg)

namespace Sim {

CallScreen::CallScreen(const QString &number, QWidget *parent)
    : ZKbMainWidget(DialogHeader, parent, "CallScreen", 0)
{
    setMainWidgetTitle(QStringLiteral("Call"));
    const Ezx::PhoneTheme &theme = Ezx::PhoneTheme::current();
    auto *label = new QLabel(callingText(number), this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Ezx::PhoneTheme::font(theme.listSize + 5, true));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, theme.window);
    palette.setColor(QPalette::WindowText, theme.listText);
    label->setPalette(palette);
    label->setFocusPolicy(Qt::NoFocus);
    setContentWidget(label);

    auto *bar = new ZSoftKey("CST_2A", this, this);
    bar->setText(ZSoftKey::LEFT, QString(), 0);
    bar->setText(ZSoftKey::RIGHT, QStringLiteral("End call"), 0);
    // The right soft key and the cancel key both end in hangUp(), so either one also resets the
    // call state.
    bar->setClickedSlot(ZSoftKey::RIGHT, this, [this] { hangUp(); });
    setCSTWidget(bar);

    Ezx::PhoneState::setNumber(Ezx::PhoneState::InCall, 1);
    // Without a watcher the screen still works, but only hangUp() can end it.
    if (Ezx::PhoneStateWatcher *watcher = Ezx::PhoneStateWatcher::instance())
        connect(watcher, &Ezx::PhoneStateWatcher::changed, this, &CallScreen::stateChanged);
}

CallScreen::~CallScreen() = default;

QString CallScreen::callingText(const QString &number)
{
    if (number.isEmpty())
        return QStringLiteral("Calling");
    // A local number of seven digits reads in two groups, as the phone shows it.
    static const QRegularExpression local(QStringLiteral("^(\\d{3})(\\d{4})$"));
    QString shown = number;
    // The pattern is anchored at both ends: "5551234" becomes "555 1234", while a ten-digit number
    // or one with a leading "+" stays as it is.
    shown.replace(local, QStringLiteral("\\1 \\2"));
    return QStringLiteral("Calling %1").arg(shown);
}

void CallScreen::hangUp()
{
    if (m_ended)
        return;
    // Set before InCall is written, because that write can come back as stateChanged(), which must
    // not emit finished() again.
    m_ended = true;
    qCDebug(lcCall) << "hung up";
    Ezx::PhoneState::setNumber(Ezx::PhoneState::InCall, 0);
    Q_EMIT finished();
}

void CallScreen::stateChanged()
{
    // The other side hung up.
    if (!m_ended && Ezx::PhoneState::number(Ezx::PhoneState::InCall) == 0) {
        m_ended = true;
        Q_EMIT finished();
    }
}

void CallScreen::keyPressEvent(QKeyEvent *event)
{
    // Every key is accepted, so those that do not cancel are swallowed here instead of passing to
    // a parent widget.
    event->accept();
    if (Ezx::Keys::isCancel(event->key()))
        hangUp();
}

} // namespace Sim
