#include "zmainwidget.h"

#include "phoneheader.h"
#include "phonetheme.h"
#include "screenmetrics.h"
#include "zsoftkey.h"

#include <QPaintEvent>
#include <QPainter>

using namespace Ezx;

ZMainWidget::ZMainWidget(QWidget *parent, const char *name, int flags)
    : ZWidget(parent, name)
{
    init(DialogHeader, flags);
}

ZMainWidget::ZMainWidget(int headerType, QWidget *parent, const char *name, int flags)
    : ZWidget(parent, name)
{
    init(headerType, flags);
}

ZMainWidget::~ZMainWidget() = default;

void ZMainWidget::init(int headerType, int flags)
{
    m_headerType = headerType;
    // Bit 1 makes this a window of its own even with a parent, and bit 2 makes it modal, so 3
    // gives a modal window; other bits are ignored.
    if (flags & 1)
        setWindowFlag(Qt::Window);
    if (flags & 2)
        setWindowModality(Qt::ApplicationModal);
    setFixedSize(Screen::Width, Screen::Height);
    if (headerType != NoHeader) {
        m_header = new PhoneHeader(
            headerType == IdleHeader ? PhoneHeader::Transparent : PhoneHeader::Bar, this);
    }
    layoutChildren();
}

QSize ZMainWidget::headerSize() const
{
    return QSize(Screen::Width, m_header ? Screen::HeaderHeight : 0);
}

void ZMainWidget::setMainWidgetTitle(const QString &title)
{
    // The window title is the stored copy, so getMainWidgetTitle() also works on a screen without
    // a header.
    setWindowTitle(title);
    if (m_header)
        m_header->setTitle(title);
}

QString ZMainWidget::getMainWidgetTitle() const
{
    return windowTitle();
}

void ZMainWidget::setContentWidget(QWidget *widget)
{
    if (m_content == widget)
        return;
    // The former content is hidden, not deleted, and stays a child of its present parent.
    if (m_content)
        m_content->hide();
    m_content = widget;
    if (widget) {
        // setParent() hides the widget and resets its window flags, so it is called only for a new
        // parent and show() must follow.
        if (widget->parentWidget() != this)
            widget->setParent(this);
        widget->show();
    }
    layoutChildren();
}

void ZMainWidget::setSoftKey(ZSoftKey *softKey)
{
    // The soft key shares the one bottom place with other widgets, so setting either replaces the
    // other.
    setCSTWidget(softKey);
}

void ZMainWidget::setCSTWidget(QWidget *widget)
{
    if (m_bottom == widget)
        return;
    if (m_bottom)
        m_bottom->hide();
    m_bottom = widget;
    if (widget) {
        if (widget->parentWidget() != this)
            widget->setParent(this);
        widget->show();
    }
    layoutChildren();
}

ZSoftKey *ZMainWidget::softKey() const
{
    return qobject_cast<ZSoftKey *>(m_bottom.data());
}

void ZMainWidget::layoutChildren()
{
    const int top = headerSize().height();
    if (m_header) {
        m_header->setGeometry(0, 0, width(), top);
        m_header->raise();
    }
    int bottom = height();
    // A bottom widget that has since been given another parent is left alone and takes no space
    // here.
    if (m_bottom && m_bottom->parentWidget() == this) {
        // The widget's own height counts if it has one. In a window 320 high with a header of 40
        // and a bottom widget of 30, the content gets 290 - 40 = 250.
        const int h = m_bottom->height() > 0 ? m_bottom->height() : Screen::SoftKeyHeight;
        bottom -= h;
        m_bottom->setGeometry(0, bottom, width(), h);
        m_bottom->raise();
    }
    if (m_content && m_content->parentWidget() == this)
        m_content->setGeometry(0, top, width(), qMax(0, bottom - top));
}

void ZMainWidget::resizeEvent(QResizeEvent *event)
{
    ZWidget::resizeEvent(event);
    layoutChildren();
}

void ZMainWidget::showEvent(QShowEvent *event)
{
    ZWidget::showEvent(event);
    layoutChildren();
    // A dialog's list takes the keys as soon as the window shows, unless something has focus.
    if (m_content && !focusWidget() && m_content->focusPolicy() != Qt::NoFocus)
        m_content->setFocus(Qt::OtherFocusReason);
}

void ZMainWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (getScreenFSBA().isNull()) {
        const PhoneTheme &theme = PhoneTheme::current();
        p.fillRect(rect(), m_headerType == IdleHeader ? QColor(Qt::black) : theme.window);
    } else {
        paintScreenFSBA(p, event->region());
    }
    if (m_headerType == IdleHeader)
        paintOverhang(p);
}

void ZMainWidget::paintOverhang(QPainter &painter)
{
    // Content children placed above the content's top (the idle screen's animated wallpaper
    // at y = -header) also cover the transparent header, as on the phone.
    if (!m_content || !m_header || m_content->parentWidget() != this)
        return;
    const int top = m_content->y();
    for (QObject *o : m_content->children()) {
        auto *child = qobject_cast<QWidget *>(o);
        if (!child || child->isHidden() || child->isWindow() || child->y() >= 0)
            continue;
        // Child positions are relative to the content, so they are moved into window coordinates
        // before the cut. With the content at 40, a child at -10 starts at 30 and has 10 pixels
        // above the content's top.
        const QRect inWindow = child->geometry().translated(m_content->pos());
        const QRect above = inWindow.intersected(QRect(0, 0, width(), top));
        if (above.isEmpty())
            continue;
        // The same piece in the child's own coordinates, as grab() expects: here the child's top
        // 10 pixels.
        const QRect part = above.translated(-inWindow.topLeft());
        painter.drawPixmap(above.topLeft(), child->grab(part));
    }
}
