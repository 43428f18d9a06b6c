/*
 * Prepares the hour and minute hands in stages, so that a plain repaint only blits two finished
 * images. setHands() takes new pictures and angles, measures and crops a picture only when it is a
 * different one, and sizes the widget to the square the hands sweep. The turning waits for
 * paintEvent(), which has turn() render a hand again only if its angle differs from the one last
 * rendered. All offsets are relative to the clock's centre, which is the middle of the widget.
 */
#include "analoghands.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <limits>
#include <utility>

AnalogHands::AnalogHands(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analogHands"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
}

int AnalogHands::reach(const QPixmap &hand)
{
    if (hand.isNull())
        return 0;
    const QImage image = hand.toImage().convertToFormat(QImage::Format_ARGB32);
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    double farthest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            // The pixel's farthest corner.
            const double dx = std::max(std::abs(x - cx), std::abs(x + 1 - cx));
            const double dy = std::max(std::abs(y - cy), std::abs(y + 1 - cy));
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
    }
    // Rounded up so that the square cuts no corner off: a 4 x 100 picture with visible corner
    // pixels gives sqrt(2 * 2 + 50 * 50) = 50.04, so 51.
    return int(std::ceil(std::sqrt(farthest)));
}

void AnalogHands::setHands(const QPoint &centre, const QPixmap &hour, int hourAngle,
    const QPixmap &minute, int minuteAngle)
{
    bool changed = false;
    // Copies of a pixmap share its cache key, so passing the same hands every time skips the pixel
    // scans in reach() and cut().
    if (hour.cacheKey() != m_hour.cacheKey()) {
        m_hour = hour;
        m_hourReach = reach(hour);
        m_hourTurned = cut(hour);
        changed = true;
    }
    if (minute.cacheKey() != m_minute.cacheKey()) {
        m_minute = minute;
        m_minuteReach = reach(minute);
        m_minuteTurned = cut(minute);
        changed = true;
    }
    // One pixel more for the smoothing at the hands' edges.
    const int half = std::max(m_hourReach, m_minuteReach) + 1;
    // The side is even, so paintEvent() finds the centre again exactly as half the width: a reach
    // of 51 gives half 52 and a side of 104. Without any hand the widget shrinks to nothing.
    const QRect square = m_hour.isNull() && m_minute.isNull()
        ? QRect()
        : QRect(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
    if (square != geometry()) {
        setGeometry(square);
        changed = true;
    }
    if (hourAngle != m_hourAngle || minuteAngle != m_minuteAngle) {
        m_hourAngle = hourAngle;
        m_minuteAngle = minuteAngle;
        changed = true;
    }
    if (changed)
        update();
}

AnalogHands::Turned AnalogHands::cut(const QPixmap &hand)
{
    Turned cut;
    if (hand.isNull())
        return cut;
    const QImage image = hand.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect visible;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                visible |= QRect(x, y, 1, 1);
        }
    }
    if (visible.isEmpty())
        return cut;
    cut.picture = image.copy(visible);
    // The picture is centred on the centre, as the whole picture would be.
    cut.place
        = QRectF(QPointF(visible.x() - image.width() / 2.0, visible.y() - image.height() / 2.0),
            QSizeF(visible.size()));
    // No angle turns to this one: the first paint turns the picture.
    cut.angle = std::numeric_limits<int>::min();
    return cut;
}

void AnalogHands::turn(Turned &hand, int angle)
{
    if (hand.picture.isNull() || hand.angle == angle)
        return;
    hand.angle = angle;
    QTransform rotation;
    rotation.rotate(angle);
    // Rounded outward to whole pixels, so the later blit needs no resampling. A place of (-2, -50)
    // sized 4 x 100 turned by 90 degrees gives (-50, -2) sized 100 x 4.
    const QRect bounds = rotation.mapRect(hand.place).toAlignedRect();
    hand.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    hand.image.fill(Qt::transparent);
    hand.at = bounds.topLeft();
    QPainter p(&hand.image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies the later call first: the hand turns about the centre, then moves into
    // the image.
    p.translate(-bounds.topLeft());
    p.rotate(angle);
    p.drawImage(hand.place.topLeft(), hand.picture);
}

void AnalogHands::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    const QPoint centre(width() / 2, height() / 2);
    // The hour hand goes first, so the minute hand lies over it.
    for (const auto &[hand, angle] :
        { std::pair(&m_hourTurned, m_hourAngle), std::pair(&m_minuteTurned, m_minuteAngle) }) {
        turn(*hand, angle);
        if (!hand->image.isNull())
            p.drawImage(centre + hand->at, hand->image);
    }
}
