#include "phonepaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Ezx::Paint {

void outlinedText(QPainter &p, const QRect &rect, int flags, const QString &text,
                  const QColor &textColor, const QColor &outlineColor, bool outline)
{
    if (outline) {
        p.setPen(outlineColor);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx || dy)
                    p.drawText(rect.translated(dx, dy), flags, text);
            }
        }
    }
    p.setPen(textColor);
    p.drawText(rect, flags, text);
}

void bar(QPainter &p, const QRect &rect, const QColor &base)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0.0, base.lighter(150));
    g.setColorAt(0.45, base.lighter(112));
    g.setColorAt(0.55, base);
    g.setColorAt(1.0, base.darker(135));
    p.fillRect(rect, g);
}

void highlight(QPainter &p, const QRect &rect, const QColor &base)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0.0, base.lighter(135));
    g.setColorAt(1.0, base.darker(115));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(path, g);
    p.setPen(QPen(base.darker(140), 1));
    p.drawPath(path);
    p.restore();
}

void radio(QPainter &p, const QRect &rect, bool checked, const QColor &ring, const QColor &dot)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const int d = qMin(rect.width(), rect.height());
    const QRectF box(rect.x() + (rect.width() - d) / 2.0 + 0.5,
                     rect.y() + (rect.height() - d) / 2.0 + 0.5, d - 1, d - 1);
    p.setPen(QPen(ring, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(box);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(box.adjusted(d * 0.25, d * 0.25, -d * 0.25, -d * 0.25));
    }
    p.restore();
}

void signalBars(QPainter &p, const QRect &rect, int bars, const QColor &color)
{
    constexpr int Count = 5;
    const int w = 3;
    const int gap = 1;
    p.save();
    for (int i = 0; i < Count; ++i) {
        const int h = (rect.height() * (i + 1)) / Count;
        const QRect r(rect.x() + i * (w + gap), rect.bottom() - h + 1, w, h);
        if (i < bars)
            p.fillRect(r, color);
        else
            p.fillRect(r, QColor(color.red(), color.green(), color.blue(), 70));
    }
    p.restore();
}

void battery(QPainter &p, const QRect &rect, int level, const QColor &color)
{
    p.save();
    const QRect body(rect.x(), rect.y(), rect.width() - 2, rect.height());
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    p.drawRect(body.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(body.right() + 1, rect.y() + rect.height() / 3, 2, rect.height() / 3), color);
    const int inner = body.width() - 4;
    const int filled = (inner * qBound(0, level, 4)) / 4;
    p.fillRect(QRect(body.x() + 2, body.y() + 2, filled, body.height() - 4), color);
    p.restore();
}

} // namespace Ezx::Paint
