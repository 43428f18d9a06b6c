#include "zoptionsmenu.h"

#include "phonekeys.h"
#include "phonepaint.h"
#include "phonetheme.h"
#include "screenmetrics.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

Q_LOGGING_CATEGORY(lcMenu, "ezx.widgets.menu", QtInfoMsg)

using namespace Ezx;

namespace {

constexpr int IconSize = 16;
constexpr int Pad = 6; // inside the frame
constexpr int Shadow = 3; // drop shadow below and right of the frame
constexpr int MinWidth = 120;
constexpr int MaxWidth = 228;

} // namespace

ZOptionsMenu::ZOptionsMenu(
    const QRect &rect, QWidget *parent, const char *name, unsigned int flags, int classId)
    : QWidget(parent)
    , m_rect(rect)
    , m_home(parent)
{
    Q_UNUSED(flags);
    Q_UNUSED(classId);
    if (name)
        setObjectName(QLatin1String(name));
    setFocusPolicy(Qt::StrongFocus);
    hide();
    // While shown the menu is the window's child; it must not outlive its owner there.
    if (parent) {
        // When the menu is closed, its parent deletes it as a child. When it is open under the
        // window instead, that does not happen, so it deletes itself here.
        connect(parent, &QObject::destroyed, this, [this, parent] {
            if (this->parent() != parent)
                deleteLater();
        });
    }
}

ZOptionsMenu::~ZOptionsMenu() = default;

void ZOptionsMenu::setItemSpacing(int pixels)
{
    m_spacing = qMax(0, pixels);
    if (m_open)
        setGeometry(placement());
    update();
}

// An id already in use is replaced by a new one rather than refused, so callers must keep the
// returned id and not rely on the one they passed.
int ZOptionsMenu::insertItem(const QString &text, ZOptionsMenu *submenu, const QPixmap &icon,
    bool enabled, int id, int index)
{
    if (id < 0 || find(id)) {
        if (id >= 0)
            qCWarning(lcMenu) << "Menu item id" << id << "is taken; using a new one";
        id = m_nextId;
        while (find(id))
            ++id;
    }
    // The counter stays above every id handed out: after an explicit 5 the next automatic id is 6.
    // Removing items does not lower it, so automatic ids do not come back for other items.
    m_nextId = qMax(m_nextId, id + 1);
    Item item;
    item.id = id;
    item.text = text;
    item.icon = icon;
    item.enabled = enabled;
    item.submenu = submenu;
    if (index < 0 || index > m_items.size())
        index = int(m_items.size());
    m_items.insert(index, item);
    if (m_open)
        setGeometry(placement());
    update();
    return id;
}

int ZOptionsMenu::insertItem(const QString &text, ZOptionsMenu *submenu, const QPixmap *icon,
    bool enabled, int id, int index)
{
    return insertItem(text, submenu, icon ? *icon : QPixmap(), enabled, id, index);
}

void ZOptionsMenu::removeItem(int id)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    m_items.removeAt(index);
    // The index is kept where possible, so the item after a removed current one takes the
    // highlight; removing the last item moves it up. An empty menu has index 0, which
    // activateCurrent() checks against count().
    m_current = qBound(0, m_current, qMax(0, count() - 1));
    if (m_open)
        setGeometry(placement());
    update();
}

void ZOptionsMenu::clear()
{
    m_items.clear();
    m_current = 0;
    m_first = 0;
    update();
}

// Looks the slot up by name at once, so a misspelt signature fails here with a warning and not
// when the item is chosen. Repeated calls add up, and the item runs them in the order they were
// connected.
bool ZOptionsMenu::connectItem(int id, const QObject *receiver, const char *member)
{
    Item *item = find(id);
    if (!item || !receiver || !member)
        return false;
    // SLOT() and SIGNAL() put a code digit in front of the signature.
    QByteArray signature(member);
    if (!signature.isEmpty() && signature.at(0) >= '0' && signature.at(0) <= '9')
        signature.remove(0, 1);
    const QMetaObject *meta = receiver->metaObject();
    const int methodIndex = meta->indexOfMethod(QMetaObject::normalizedSignature(signature));
    if (methodIndex < 0) {
        qCWarning(lcMenu) << "No slot" << signature << "on" << receiver;
        return false;
    }
    // The guarded pointer goes null when the receiver is destroyed, and activateCurrent() then
    // skips this call.
    item->calls.append(
        { QPointer<QObject>(const_cast<QObject *>(receiver)), meta->method(methodIndex), {} });
    return true;
}

void ZOptionsMenu::changeItem(int id, const QString &text, const QPixmap &icon)
{
    if (Item *item = find(id)) {
        item->text = text;
        item->icon = icon;
        if (m_open)
            setGeometry(placement());
        update();
        Q_EMIT itemChanged(id);
    }
}

void ZOptionsMenu::changeItem(int id, const QString &text, const QPixmap *icon)
{
    changeItem(id, text, icon ? *icon : QPixmap());
}

int ZOptionsMenu::idAt(int index) const
{
    return index >= 0 && index < count() ? m_items.at(index).id : -1;
}

int ZOptionsMenu::indexOf(int id) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

QString ZOptionsMenu::text(int id) const
{
    const Item *item = find(id);
    return item ? item->text : QString();
}

QPixmap ZOptionsMenu::pixmap(int id) const
{
    const Item *item = find(id);
    return item ? item->icon : QPixmap();
}

void ZOptionsMenu::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_current = index;
    ensureVisible();
    update();
}

// The pointer refers into m_items, so use it before the list is changed again.
ZOptionsMenu::Item *ZOptionsMenu::find(int id)
{
    for (Item &item : m_items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

const ZOptionsMenu::Item *ZOptionsMenu::find(int id) const
{
    return const_cast<ZOptionsMenu *>(this)->find(id);
}

int ZOptionsMenu::itemHeight() const
{
    const QFontMetrics fm(PhoneTheme::font(PhoneTheme::current().menuSize));
    return qMax(IconSize, fm.height()) + m_spacing;
}

QRect ZOptionsMenu::placement() const
{
    if (!m_rect.isNull() && m_rect.isValid())
        return m_rect;
    const QFontMetrics fm(PhoneTheme::font(PhoneTheme::current().menuSize));
    int textWidth = 0;
    for (const Item &item : m_items)
        textWidth = qMax(textWidth, fm.horizontalAdvance(item.text));
    // The fixed parts add up to 49: a text 100 wide gives 149, one 50 wide is raised to 120, and
    // one 200 wide is cut to 228 and elided when painted.
    const int w = qBound(MinWidth, Pad * 2 + IconSize + 8 + textWidth + 10 + Shadow, MaxWidth);
    const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    const int bottom = (window ? window->height() : Screen::Height) - Screen::SoftKeyHeight;
    const int room = bottom - Screen::HeaderHeight - 2;
    // An empty menu still gets the height of one row. A list taller than the space between header
    // and soft keys is cut to that space and scrolls through m_first.
    const int h = qMin(room, Pad * 2 + Shadow + qMax(1, count()) * itemHeight());
    return QRect(2, bottom - h, w, h);
}

void ZOptionsMenu::popup()
{
    if (m_open)
        return;
    QWidget *home = m_home ? m_home.data() : parentWidget();
    QWidget *window = home ? home->window() : nullptr;
    // This must be read before setFocus() below, which would make the menu itself the window's
    // focus widget.
    m_previousFocus = window ? window->focusWidget() : nullptr;
    // The geometry is relative to the parent, so the move to the window comes before placement.
    // setParent() also hides the widget, which show() makes good further down.
    if (window && parentWidget() != window)
        setParent(window);
    m_open = true;
    // Each opening starts on the first item, so a quick Select never repeats the last choice.
    m_current = 0;
    m_first = 0;
    setGeometry(placement());
    // The row count comes from the height just set.
    ensureVisible();
    raise();
    show();
    setFocus(Qt::PopupFocusReason);
    Q_EMIT shown();
}

void ZOptionsMenu::dismiss()
{
    if (!m_open)
        return;
    // Cleared before hide(), so a focus change caused by closing finds the menu already closed and
    // a nested dismiss() returns at once.
    m_open = false;
    m_pressed = -1;
    hide();
    // Going back to the owner restores the normal parent-child ownership for the time the menu is
    // closed.
    if (m_home && parentWidget() != m_home)
        setParent(m_home);
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    else if (QWidget *window = m_home ? m_home->window() : nullptr)
        window->setFocus(Qt::PopupFocusReason);
    Q_EMIT hidden();
}

void ZOptionsMenu::activateCurrent()
{
    if (m_current < 0 || m_current >= count())
        return;
    const Item item = m_items.at(m_current); // the slot may change the menu
    // A disabled item can be highlighted, but choosing it does nothing and leaves the menu open.
    if (!item.enabled)
        return;
    // A connected call may delete this menu. The loop below therefore works on the local copy of
    // the item, and the guard is tested before the signal is emitted.
    QPointer<ZOptionsMenu> self(this);
    dismiss();
    // The focus is already back on the earlier widget, so a submenu in the same window remembers
    // that widget and not this menu. An item with a live submenu runs no calls and emits no
    // activated().
    if (item.submenu) {
        item.submenu->popup();
        return;
    }
    for (const Call &call : item.calls) {
        if (!call.receiver)
            continue;
        if (call.functor)
            call.functor();
        else
            call.method.invoke(call.receiver.data(), Qt::DirectConnection);
    }
    if (self)
        Q_EMIT activated(item.id);
}

void ZOptionsMenu::moveCurrent(int step)
{
    if (count() == 0)
        return;
    // Adding count() keeps the sum from going negative: with 5 items, up from 0 gives (0 - 1 + 5)
    // % 5 = 4, and down from 4 gives 10 % 5 = 0.
    m_current = (m_current + step + count()) % count();
    ensureVisible();
    update();
}

void ZOptionsMenu::ensureVisible()
{
    // Whole rows only: a height of 135 with rows of 24 holds (135 - 15) / 24 = 5. Moving to index
    // 7 from the top then sets m_first to 7 - 5 + 1 = 3.
    const int rows = qMax(1, (height() - Pad * 2 - Shadow) / qMax(1, itemHeight()));
    if (m_current < m_first)
        m_first = m_current;
    else if (m_current >= m_first + rows)
        m_first = m_current - rows + 1;
    // The upper bound avoids blank rows below the last item when the list could fill the menu.
    m_first = qBound(0, m_first, qMax(0, count() - rows));
}

int ZOptionsMenu::itemAt(const QPoint &pos) const
{
    const int y = pos.y() - Pad;
    // The test for y comes before the division, because -3 / 24 is 0 in C++ and would hit the
    // first visible row. The shadow strip on the right does not count as part of an item.
    if (y < 0 || pos.x() < 0 || pos.x() >= width() - Shadow)
        return -1;
    const int index = m_first + y / qMax(1, itemHeight());
    return index < count() ? index : -1;
}

void ZOptionsMenu::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Up) {
        moveCurrent(-1);
    } else if (key == Qt::Key_Down) {
        moveCurrent(1);
    } else if (key == Keys::Select || key == Keys::SoftLeft) {
        activateCurrent();
    } else if (Keys::isCancel(key) || key == Keys::SoftRight) {
        dismiss();
    } else if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        // The digit keys choose an item by its number, as on the phone.
        const int index = key - Qt::Key_1;
        // The number counts from the start of the list, not from the first visible row: key 5
        // means index 4 even after scrolling. A number past the end does nothing.
        if (index < count()) {
            m_current = index;
            activateCurrent();
        }
    }
    // The menu holds the keys while it is open: nothing reaches the screen behind it.
    event->accept();
}

void ZOptionsMenu::keyReleaseEvent(QKeyEvent *event)
{
    // A release would reach the screen behind as a key of its own (the camera on F5).
    event->accept();
}

void ZOptionsMenu::mousePressEvent(QMouseEvent *event)
{
    m_pressed = itemAt(event->position().toPoint());
    if (m_pressed >= 0) {
        m_current = m_pressed;
        update();
    }
}

void ZOptionsMenu::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    // Reset before the item is activated, so no stale press is left whatever the connected calls
    // do.
    m_pressed = -1;
    // Releasing on another row or outside cancels the choice, though the highlight stays on the
    // pressed row.
    if (pressed >= 0 && itemAt(event->position().toPoint()) == pressed)
        activateCurrent();
}

void ZOptionsMenu::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // A click on the screen behind the menu closes it; the soft-key bar takes no focus, so
    // its clicks keep the menu open and act on it.
    if (m_open && event->reason() == Qt::MouseFocusReason)
        dismiss();
}

void ZOptionsMenu::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const PhoneTheme &theme = PhoneTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF frame = QRectF(0.5, 0.5, width() - Shadow - 1, height() - Shadow - 1);

    QPainterPath shadow;
    shadow.addRoundedRect(frame.translated(Shadow, Shadow), 6, 6);
    p.fillPath(shadow, QColor(0, 0, 0, 90));
    QPainterPath path;
    path.addRoundedRect(frame, 6, 6);
    p.fillPath(path, theme.menu);
    p.setPen(QPen(theme.popupBorder, 1));
    p.drawPath(path);

    const QFont font = PhoneTheme::font(theme.menuSize);
    p.setFont(font);
    const QFontMetrics fm(font);
    const int h = itemHeight();
    const int innerWidth = width() - Shadow - Pad * 2;
    p.setClipRect(QRect(Pad - 2, Pad, innerWidth + 4, height() - Shadow - Pad * 2));
    for (int i = m_first; i < count(); ++i) {
        const Item &item = m_items.at(i);
        const QRect row(Pad, Pad + (i - m_first) * h, innerWidth, h);
        if (row.top() > height())
            break;
        const bool current = i == m_current;
        if (current)
            Paint::highlight(p, row.adjusted(-2, 1, 2, -1), theme.highlight, theme.highlightText);
        if (!item.icon.isNull()) {
            const QPixmap icon = item.icon.height() > IconSize || item.icon.width() > IconSize
                ? item.icon.scaled(
                    IconSize, IconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : item.icon;
            p.drawPixmap(row.x() + 3 + (IconSize - icon.width()) / 2,
                row.y() + (h - icon.height()) / 2, icon);
        }
        QColor color = current ? theme.highlightText : theme.menuText;
        if (!item.enabled)
            color.setAlpha(110);
        p.setPen(color);
        const QRect textRect(row.x() + IconSize + 9, row.y(), row.width() - IconSize - 12, h);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
            fm.elidedText(item.text, Qt::ElideRight, textRect.width()));
        if (item.submenu) {
            p.drawText(row.adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight,
                QStringLiteral("\u25B8"));
        }
    }
}
