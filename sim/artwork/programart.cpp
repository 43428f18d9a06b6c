#include "programart.h"

#include "artkit.h"

#include <QPainter>

namespace ProgramArt {

QImage hand(
    int size, qreal length, qreal tail, qreal width, const QColor &colour, const QColor &rim)
{
    QImage img = Art::canvas(size, size);
    QPainter p(&img);
    Art::prepare(p);
    const qreal c = size / 2.0;
    const qreal half = size / 2.0;
    const qreal w = width / 2;
    // A slim lance: widest a little above the pivot, pointed at the tip, rounded at the tail.
    QPainterPath path(QPointF(c, c - half * length));
    path.cubicTo(QPointF(c + w * 0.5, c - half * length * 0.6), QPointF(c + w, c - half * 0.2),
        QPointF(c + w * 0.8, c + half * tail));
    path.quadTo(QPointF(c, c + half * tail + w), QPointF(c - w * 0.8, c + half * tail));
    path.cubicTo(QPointF(c - w, c - half * 0.2), QPointF(c - w * 0.5, c - half * length * 0.6),
        QPointF(c, c - half * length));
    path.closeSubpath();
    QLinearGradient g(QPointF(c - w, 0), QPointF(c + w, 0));
    g.setColorAt(0, Art::lighter(colour, 60));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, Art::darker(colour, 40));
    Art::fillOutlined(p, path, g, rim, qMax(0.6, size / 160.0));
    // The pivot cap.
    p.setPen(QPen(rim, 0.8));
    p.setBrush(Art::lighter(colour, 30));
    p.drawEllipse(QPointF(c, c), w * 1.1, w * 1.1);
    return img;
}

QImage barBase(int width, int height, Qt::Edge screenEdge, const QColor &tint)
{
    QImage img = Art::canvas(width, height);
    QPainter p(&img);
    Art::prepare(p);
    const bool horizontal = screenEdge == Qt::TopEdge || screenEdge == Qt::BottomEdge;
    QRectF body(0.5, 0.5, width - 1, height - 1);
    // The strip leans against its screen edge: round only the corners that face inwards.
    const qreal r = 10;
    QPainterPath shape;
    shape.addRoundedRect(body, r, r);
    QRectF square = body;
    switch (screenEdge) {
    case Qt::TopEdge:
        square.setBottom(body.bottom() - r);
        break;
    case Qt::BottomEdge:
        square.setTop(body.top() + r);
        break;
    case Qt::LeftEdge:
        square.setRight(body.right() - r);
        break;
    case Qt::RightEdge:
        square.setLeft(body.left() + r);
        break;
    }
    QPainterPath corners;
    corners.addRect(square);
    shape = shape.united(corners);
    const QPointF from = body.topLeft();
    const QPointF to = horizontal ? body.bottomLeft() : body.topRight();
    QLinearGradient g(from, to);
    const bool inwardAtEnd = screenEdge == Qt::TopEdge || screenEdge == Qt::LeftEdge;
    const QColor outer = Art::withAlpha(Art::darker(tint, 40), 150);
    const QColor inner = Art::withAlpha(tint, 80);
    g.setColorAt(0, inwardAtEnd ? outer : inner);
    g.setColorAt(1, inwardAtEnd ? inner : outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);

    // A bright rim on the inner edge and a faint one on the outer, like a glass shelf.
    QPen bright(QColor(255, 255, 255, 150), 1.2);
    QPen faint(QColor(255, 255, 255, 45), 1);
    const qreal x1 = body.left() + (horizontal ? r : 0), x2 = body.right() - (horizontal ? r : 0);
    const qreal y1 = body.top() + (horizontal ? 0 : r), y2 = body.bottom() - (horizontal ? 0 : r);
    auto edge = [&](Qt::Edge e, const QPen &pen) {
        p.setPen(pen);
        switch (e) {
        case Qt::TopEdge:
            p.drawLine(QPointF(x1, body.top() + 1), QPointF(x2, body.top() + 1));
            break;
        case Qt::BottomEdge:
            p.drawLine(QPointF(x1, body.bottom() - 1), QPointF(x2, body.bottom() - 1));
            break;
        case Qt::LeftEdge:
            p.drawLine(QPointF(body.left() + 1, y1), QPointF(body.left() + 1, y2));
            break;
        case Qt::RightEdge:
            p.drawLine(QPointF(body.right() - 1, y1), QPointF(body.right() - 1, y2));
            break;
        }
    };
    const Qt::Edge in = screenEdge == Qt::TopEdge ? Qt::BottomEdge
        : screenEdge == Qt::BottomEdge            ? Qt::TopEdge
        : screenEdge == Qt::LeftEdge              ? Qt::RightEdge
                                                  : Qt::LeftEdge;
    edge(in, bright);
    edge(screenEdge, faint);
    return img;
}

void draw(const QString &dataDir)
{
    Art::save(Art::canvas(8, 8), dataDir + QLatin1String("/null.png"));

    const QColor steel(40, 48, 62), rim(240, 244, 250);
    Art::save(hand(100, 0.56, 0.14, 7, steel, rim), dataDir + QLatin1String("/hhand.png"));
    Art::save(hand(100, 0.82, 0.18, 5, steel, rim), dataDir + QLatin1String("/mhand.png"));

    // Sizes of the standard layout with a 24-pixel header and a 30-pixel soft-key bar: a bar at
    // the top or bottom has its base drawn 10 pixels above the slots and spans the 50 pixels down
    // to the next element; a side base is scaled to 60 x 266, the whole content height.
    const QColor tint(24, 44, 76);
    Art::save(barBase(240, 50, Qt::TopEdge, tint), dataDir + QLatin1String("/base/up.png"));
    Art::save(barBase(240, 50, Qt::BottomEdge, tint), dataDir + QLatin1String("/base/down.png"));
    Art::save(barBase(60, 266, Qt::LeftEdge, tint), dataDir + QLatin1String("/base/left.png"));
    Art::save(barBase(60, 266, Qt::RightEdge, tint), dataDir + QLatin1String("/base/right.png"));
}

} // namespace ProgramArt
