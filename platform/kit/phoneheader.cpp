#include "phoneheader.h"

#include "phoneclock.h"
#include "phonepaint.h"
#include "phonetheme.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QTimer>

namespace Ezx {

PhoneHeader::PhoneHeader(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_tick(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tick->setSingleShot(true);
    connect(m_tick, &QTimer::timeout, this, [this] {
        update();
        scheduleTick();
    });
}

void PhoneHeader::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    update();
}

void PhoneHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    scheduleTick();
}

void PhoneHeader::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_tick->stop();
}

QString PhoneHeader::timeText() const
{
    const QTime time = PhoneClock::now().time();
    if (PhoneClock::timeFormat() != 0)
        return time.toString(QStringLiteral("HH:mm"));
    return QLocale::c().toString(time, QStringLiteral("h:mmap"));
}

void PhoneHeader::scheduleTick()
{
    // The time is read when painting; the timer only repaints at the next minute. Clamped, so
    // a clock that the simulator moves is caught up within a minute; a frozen one is looked at
    // once a minute.
    if (PhoneClock::mode() == PhoneClock::Mode::Frozen) {
        m_tick->start(60000);
        return;
    }
    const QTime t = PhoneClock::now().time();
    const int toNextMinute = (60 - t.second()) * 1000 - t.msec() + 50;
    m_tick->start(qBound(1000, toNextMinute, 60000));
}

void PhoneHeader::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const PhoneTheme &theme = PhoneTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QColor text = theme.headerText;
    QColor outline = theme.idleOutline;
    const bool onPicture = m_style == Transparent;
    if (onPicture) {
        // A light shade keeps the status readable on any wallpaper.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0.0, QColor(0, 0, 0, 110));
        g.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.fillRect(rect(), g);
        text = theme.idleText;
    } else {
        Paint::bar(p, rect(), theme.header);
        p.fillRect(QRect(0, height() - 1, width(), 1), theme.header.darker(160));
    }

    Paint::signalBars(p, QRect(5, 6, 19, 12), 5, text);

    const QString time = timeText();
    const QFont timeFont = PhoneTheme::font(12, true);
    p.setFont(timeFont);
    const int timeWidth = QFontMetrics(timeFont).horizontalAdvance(time);
    const QRect batteryRect(width() - 24, 7, 19, 10);
    const QRect timeRect(batteryRect.left() - 6 - timeWidth, 0, timeWidth, height());
    Paint::outlinedText(
        p, timeRect, Qt::AlignVCenter | Qt::AlignRight, time, text, outline, onPicture);
    Paint::battery(p, batteryRect, 4, text);

    if (!m_title.isEmpty()) {
        const QFont titleFont = PhoneTheme::font(theme.titleSize, true);
        p.setFont(titleFont);
        const QRect titleRect(30, 0, timeRect.left() - 36, height());
        const QString shown
            = QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, titleRect.width());
        Paint::outlinedText(
            p, titleRect, Qt::AlignVCenter | Qt::AlignLeft, shown, text, outline, onPicture);
    }
}

} // namespace Ezx
