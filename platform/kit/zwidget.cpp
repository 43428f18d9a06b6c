#include "zwidget.h"

#include <QPaintEvent>
#include <QPainter>

ZWidget::ZWidget(QWidget *parent, const char *name, int flags)
    : QWidget(parent)
{
    Q_UNUSED(flags);
    if (name)
        setObjectName(QLatin1String(name));
}

ZWidget::~ZWidget() = default;

void ZWidget::setScreenFSBA(const QPixmap &pixmap, int opacity, int style)
{
    Q_UNUSED(style);
    m_fsba = pixmap;
    // Clamps to percent: 150 becomes 100 and -5 becomes 0.
    m_fsbaOpacity = qBound(0, opacity, 100);
    update();
}

void ZWidget::paintEvent(QPaintEvent *event)
{
    if (m_fsba.isNull())
        return;
    QPainter p(this);
    paintScreenFSBA(p, event->region());
}

void ZWidget::paintScreenFSBA(QPainter &painter, const QRegion &region)
{
    if (m_fsba.isNull())
        return;
    painter.save();
    painter.setOpacity(m_fsbaOpacity / 100.0);
    if (m_fsba.size() == size()) {
        // Piece by piece: a whole-picture blit clipped to two distant pieces (the seconds and
        // the header's time) spans the height between them, and the raster engine wakes its
        // thread pool for a blit that tall.
        for (const QRect &piece : region)
            painter.drawPixmap(piece.topLeft(), m_fsba, piece);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_fsba);
    }
    painter.restore();
}
