/*
 * Keeps a background picture with its opacity and paints it over the whole widget; with a null
 * picture nothing is drawn.
 */
#include "zwidget.h"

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
    Q_UNUSED(event);
    if (m_fsba.isNull())
        return;
    QPainter p(this);
    paintScreenFSBA(p);
}

void ZWidget::paintScreenFSBA(QPainter &painter)
{
    if (m_fsba.isNull())
        return;
    // The painter belongs to the caller, so opacity and render hint are put back afterwards.
    painter.save();
    painter.setOpacity(m_fsbaOpacity / 100.0);
    if (m_fsba.size() == size()) {
        painter.drawPixmap(0, 0, m_fsba);
    } else {
        // Stretches to the widget's rectangle without keeping the picture's proportions.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_fsba);
    }
    painter.restore();
}
