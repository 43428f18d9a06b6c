/*
 * Keeps the labels of two keys, paints them, and turns a click on either into a menu action or
 * into signals. Mouse clicks and calls from outside meet in click(), which asks first for an open
 * menu, then for the key's own menu, and only then emits. The menus' shown and hidden signals
 * maintain m_shownMenu, and that one pointer switches the labels, the meaning of both keys and the
 * centre mark.
 */
#include "zsoftkey.h"

#include "phonepaint.h"
#include "phonetheme.h"
#include "screenmetrics.h"
#include "zoptionsmenu.h"

#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

Q_LOGGING_CATEGORY(lcSoftKey, "ezx.widgets.softkey", QtInfoMsg)

using namespace Ezx;

ZSoftKey::ZSoftKey(const char *style, QWidget *parent, QObject *receiver)
    : QWidget(parent)
    , m_style(QString::fromLatin1(style))
{
    Q_UNUSED(receiver);
    setFixedSize(Screen::Width, Screen::SoftKeyHeight);
    // A click on the bar must not take the focus from the widget in use.
    setFocusPolicy(Qt::NoFocus);
}

ZSoftKey::~ZSoftKey() = default;

void ZSoftKey::setText(int index, const QString &text, int priority)
{
    Q_UNUSED(priority);
    if (!validIndex(index))
        return;
    m_text[index] = text;
    update();
}

QString ZSoftKey::text(int index) const
{
    if (!validIndex(index))
        return QString();
    // Without labels set for the open menu, the keys go on showing their ordinary ones.
    if (isOptMenuShown() && m_hasShowText)
        return m_showText[index];
    return m_text[index];
}

void ZSoftKey::setClickedSlot(int index, const QObject *receiver, const char *slot)
{
    if (!validIndex(index))
        return;
    // Drops just the connection made through setClickedSlot(); others to the same signal stay. A
    // null receiver or slot leaves the key with none.
    disconnect(m_slot[index]);
    m_slot[index] = QMetaObject::Connection();
    if (!receiver || !slot)
        return;
    m_slot[index] = index == LEFT ? connect(this, SIGNAL(leftClicked()), receiver, slot)
                                  : connect(this, SIGNAL(rightClicked()), receiver, slot);
    if (!m_slot[index])
        qCWarning(lcSoftKey) << "No slot" << slot << "on" << receiver;
}

void ZSoftKey::setOptMenu(int index, ZOptionsMenu *menu)
{
    if (!validIndex(index))
        return;
    // The former menu must no longer report to this bar. The bar holds menus by QPointer and does
    // not own them.
    for (auto &c : m_menuSignals[index])
        disconnect(c);
    m_menu[index] = menu;
    if (!menu)
        return;
    m_menuSignals[index][0] = connect(menu, &ZOptionsMenu::shown, this, &ZSoftKey::menuShown);
    m_menuSignals[index][1] = connect(menu, &ZOptionsMenu::hidden, this, &ZSoftKey::menuHidden);
}

ZOptionsMenu *ZSoftKey::optMenu(int index) const
{
    return validIndex(index) ? m_menu[index].data() : nullptr;
}

void ZSoftKey::setTextForOptMenuShow(const QString &left, const QString &right)
{
    m_showText[LEFT] = left;
    m_showText[RIGHT] = right;
    m_hasShowText = true;
    update();
}

void ZSoftKey::setTextForOptMenuHide(const QString &left)
{
    m_hideText = left;
    m_hasHideText = true;
}

void ZSoftKey::click(int index)
{
    if (!validIndex(index))
        return;
    // An open menu claims both keys, whichever key opened it, so the right key closes it even when
    // it has a menu of its own.
    if (ZOptionsMenu *open = m_shownMenu) {
        if (index == LEFT)
            open->activateCurrent();
        else
            open->dismiss();
        return;
    }
    if (ZOptionsMenu *menu = m_menu[index]) {
        menu->popup();
        return;
    }
    // Directly connected receivers of clicked() run before those of leftClicked() or
    // rightClicked().
    Q_EMIT clicked(index);
    if (index == LEFT)
        Q_EMIT leftClicked();
    else
        Q_EMIT rightClicked();
}

void ZSoftKey::menuShown()
{
    // Relies on sender(), so this works only when called through a menu's signal.
    m_shownMenu = qobject_cast<ZOptionsMenu *>(sender());
    update();
}

void ZSoftKey::menuHidden()
{
    // A hidden signal from a menu that is not the current one must not reset the keys.
    if (sender() != m_shownMenu)
        return;
    m_shownMenu = nullptr;
    // Overwrites the stored label on every close, so a text given by setText() in the meantime is
    // lost.
    if (m_hasHideText)
        m_text[LEFT] = m_hideText;
    update();
}

int ZSoftKey::indexAt(int x) const
{
    return x < width() / 2 ? LEFT : RIGHT;
}

void ZSoftKey::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = indexAt(event->position().toPoint().x());
    update();
}

void ZSoftKey::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared before click() runs, as a receiver may take long or open something over
    // the bar. A press on one key released over the other does nothing.
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    if (event->button() != Qt::LeftButton || pressed < 0
        || !rect().contains(event->position().toPoint()))
        return;
    if (indexAt(event->position().toPoint().x()) == pressed)
        click(pressed);
}

void ZSoftKey::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const PhoneTheme &theme = PhoneTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool solid = !isTransparent();
    const QColor textColor = solid ? theme.softKeyText : theme.idleText;
    if (solid) {
        Paint::bar(p, rect(), theme.softKey, theme.softKeyText);
        p.fillRect(QRect(0, 0, width(), 1), theme.softKey.lighter(190));
    } else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0.0, QColor(0, 0, 0, 0));
        g.setColorAt(1.0, QColor(0, 0, 0, 120));
        p.fillRect(rect(), g);
    }
    if (m_pressed >= 0) {
        const QRect half = m_pressed == LEFT
            ? QRect(0, 0, width() / 2, height())
            : QRect(width() / 2, 0, width() - width() / 2, height());
        p.fillRect(half.adjusted(2, 3, -2, -3), QColor(255, 255, 255, 60));
    }
    const QFont font = PhoneTheme::font(theme.softKeySize, true);
    p.setFont(font);
    const QFontMetrics fm(font);
    // At a width of 240 each label gets 108 pixels, from 8 and from 124, which leaves 8 pixels
    // between them; longer labels end in an ellipsis.
    const int half = width() / 2 - 12;
    const QRect left(8, 0, half, height());
    const QRect right(width() - 8 - half, 0, half, height());
    Paint::outlinedText(p, left, Qt::AlignVCenter | Qt::AlignLeft,
        fm.elidedText(text(LEFT), Qt::ElideRight, half), textColor, theme.idleOutline, !solid);
    Paint::outlinedText(p, right, Qt::AlignVCenter | Qt::AlignRight,
        fm.elidedText(text(RIGHT), Qt::ElideRight, half), textColor, theme.idleOutline, !solid);
    if (solid && isOptMenuShown()) {
        // The centre mark tells that the menu is open and the centre key chooses.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(textColor);
        p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), 3, 3);
    }
}
