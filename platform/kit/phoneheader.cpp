#include "phoneheader.h"

#include "glyphtext.h"
#include "phoneclock.h"
#include "phonepaint.h"
#include "phonestate.h"
#include "phonestatewatcher.h"
#include "phonetheme.h"

#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace Ezx {

namespace {

constexpr int TimeMargin = 3;
// A long title gets smaller down to this size before it is cut.
constexpr int MinTitleSize = 10;

// Outlined text drawn once per text and look, then blitted from the shared picture cache.
void drawText(QPainter &p, const QRect &area, const QRect &textRect, int flags, const QString &text,
    const QFont &font, const QColor &color, const QColor &outline, bool outlined)
{
    Paint::TextBlock block;
    block.size = area.size();
    block.font = font;
    block.flags = flags;
    block.lines.append({ textRect.translated(-area.topLeft()), text });
    block.textColor = color;
    block.outlineColor = outline;
    block.outline = outlined;
    const Paint::TextPicture picture = Paint::textPicture(block);
    if (!picture.pixmap.isNull())
        p.drawPixmap(area.topLeft() + picture.at, picture.pixmap);
}

// The time text of the minute that holds an instant, and where that minute ends. Made again
// only when the instant leaves the minute last made or the format changed: the header asks
// several times a minute.
struct ShownMinute
{
    QString text;
    qint64 from = 0; // ms since the epoch, the minute's first
    qint64 until = 0; // the next minute's first
    int format = 0;
};

const ShownMinute &shownMinute(qint64 now)
{
    thread_local ShownMinute kept;
    const int format = PhoneClock::timeFormat();
    if (kept.text.isNull() || format != kept.format || now < kept.from || now >= kept.until) {
        const QTime time = QDateTime::fromMSecsSinceEpoch(now).time();
        kept.text = format != 0 ? time.toString(QStringLiteral("HH:mm"))
                                : QLocale::c().toString(time, QStringLiteral("h:mmap"));
        kept.from = now - (time.second() * 1000 + time.msec());
        kept.until = kept.from + 60000;
        kept.format = format;
    }
    return kept;
}

} // namespace

PhoneHeader::PhoneHeader(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_tick(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tick->setSingleShot(true);
    connect(m_tick, &QTimer::timeout, this, &PhoneHeader::minuteTick);
    if (PhoneStateWatcher *watcher = PhoneStateWatcher::instance())
        connect(watcher, &PhoneStateWatcher::changed, this, &PhoneHeader::phoneStateChanged);
    m_airplane = PhoneState::number(PhoneState::Airplane) != 0;
}

void PhoneHeader::phoneStateChanged()
{
    readAirplane();
    // The clock's setting lives in the same file: a clock the simulator set shows at once, not
    // at the minute the old setting would have reached next.
    if (isVisible())
        minuteTick();
}

void PhoneHeader::readAirplane()
{
    const bool airplane = PhoneState::number(PhoneState::Airplane) != 0;
    if (airplane == m_airplane)
        return;
    m_airplane = airplane;
    update(signalArea());
}

void PhoneHeader::minuteTick()
{
    const QString time = timeText();
    if (time != m_shownTime) {
        const QRect before = timeArea(m_shownTime);
        const QRect after = timeArea(time);
        QRegion dirty = QRegion(before) | after;
        // The title ends where the time starts.
        if (!m_title.isEmpty() && before.left() != after.left())
            dirty |= titleArea(m_shownTime) | titleArea(time);
        update(dirty);
    }
    scheduleTick();
}

QRect PhoneHeader::signalRect()
{
    return QRect(5, 6, 19, 12);
}

QRect PhoneHeader::signalArea() const
{
    return signalRect();
}

QRect PhoneHeader::batteryArea() const
{
    return QRect(width() - 24, 7, 19, 10);
}

QRect PhoneHeader::timeArea(const QString &time) const
{
    const QFont font = PhoneTheme::font(12, true);
    const int timeWidth = Paint::GlyphText::covers(time)
        ? Paint::GlyphText::width(font, time)
        : Paint::TextMetrics(font).horizontalAdvance(time);
    // The outline and the glyphs' overhang reach a little beyond the text's advance.
    return QRect(batteryArea().left() - 6 - timeWidth, 0, timeWidth, height())
        .adjusted(-TimeMargin, 0, TimeMargin, 0);
}

QRect PhoneHeader::titleArea(const QString &time) const
{
    return QRect(30, 0, timeArea(time).left() + TimeMargin - 36, height());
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
    return shownMinute(PhoneClock::msecsSinceEpoch()).text;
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
    const qint64 now = PhoneClock::msecsSinceEpoch();
    const qint64 toNextMinute = shownMinute(now).until - now + 50;
    m_tick->start(int(qBound(qint64(1000), toNextMinute, qint64(60000))));
}

void PhoneHeader::paintEvent(QPaintEvent *event)
{
    const PhoneTheme &theme = PhoneTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QColor text = theme.headerText;
    QColor outline = theme.idleOutline;
    const bool onPicture = m_style == Transparent;
    if (onPicture) {
        // A light shade keeps the status readable on any wallpaper; drawn once per size, a
        // repaint blits its piece.
        thread_local QPixmap shade;
        if (shade.size() != size()) {
            QImage drawn(size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QLinearGradient g(0, 0, 0, height());
            g.setColorAt(0.0, QColor(0, 0, 0, 110));
            g.setColorAt(1.0, QColor(0, 0, 0, 0));
            QPainter(&drawn).fillRect(drawn.rect(), g);
            shade = QPixmap::fromImage(std::move(drawn));
        }
        p.drawPixmap(event->rect().topLeft(), shade, event->rect());
        text = theme.idleText;
    } else {
        Paint::bar(p, rect(), theme.header, theme.headerText);
        p.fillRect(QRect(0, height() - 1, width(), 1), theme.header.darker(160));
    }

    const QRect dirty = event->rect();
    if (dirty.intersects(signalArea())) {
        if (m_airplane)
            Paint::airplane(p, signalArea(), text);
        else
            Paint::signalBars(p, signalArea(), 5, text);
    }

    // The time is read again where its area is painted; what is on the screen stays the same
    // elsewhere, and a changed text gets the rest of its area repainted.
    if (m_shownTime.isEmpty() || dirty.intersects(timeArea(m_shownTime))) {
        const QString now = timeText();
        if (now != m_shownTime) {
            const QRegion both = QRegion(timeArea(m_shownTime)) | timeArea(now);
            if (!(both - event->region()).isEmpty())
                update(both);
            m_shownTime = now;
        }
    }
    const QRect shownArea = timeArea(m_shownTime);
    const QRect timeRect = shownArea.adjusted(TimeMargin, 0, -TimeMargin, 0);
    if (dirty.intersects(shownArea)) {
        // The time changes every minute: put together from glyphs drawn once.
        if (Paint::GlyphText::covers(m_shownTime)) {
            Paint::GlyphText::draw(p, timeRect.topLeft(), m_shownTime,
                { PhoneTheme::font(12, true), text, outline, onPicture, timeRect.height() });
        } else {
            drawText(p, shownArea, timeRect, Qt::AlignVCenter | Qt::AlignRight, m_shownTime,
                PhoneTheme::font(12, true), text, outline, onPicture);
        }
    }
    if (dirty.intersects(batteryArea()))
        Paint::battery(p, batteryArea(), 4, text);

    const QRect titleRect(30, 0, timeRect.left() - 36, height());
    if (!m_title.isEmpty() && dirty.intersects(titleRect)) {
        const Paint::FittedText title
            = Paint::fitText(m_title, titleRect.width(), theme.titleSize, MinTitleSize, true);
        drawText(p, titleRect.adjusted(-TimeMargin, 0, TimeMargin, 0), titleRect,
            Qt::AlignVCenter | Qt::AlignLeft, title.text, title.font, text, outline, onPicture);
    }
}

QString PhoneHeader::shownTitle() const
{
    return Paint::fitText(
        m_title, titleArea(timeText()).width(), PhoneTheme::current().titleSize, MinTitleSize, true)
        .text;
}

} // namespace Ezx
