/*
 * Builds each symbol by joining simple shapes and cutting others out of them, all in units of a
 * 100 x 100 box with y pointing down. Small helpers make the raw shapes, stroke() turns open lines
 * into areas that can take part in this, and the symbol functions combine the results. The order
 * of joining and cutting matters: a part added after a cut covers it, and a cut made last goes
 * through everything. No state is kept, so every call builds its path anew; place() finally maps
 * it to the wanted size.
 */
#include "glyphs.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace {

QPainterPath rect(qreal x, qreal y, qreal w, qreal h, qreal radius = 0)
{
    QPainterPath p;
    if (radius > 0)
        p.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    else
        p.addRect(QRectF(x, y, w, h));
    return p;
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

// The inner radius must be smaller than the outer one, or nothing is left. Subtracting a ring from
// a solid shape leaves a disc standing inside a groove.
QPainterPath ring(qreal cx, qreal cy, qreal outer, qreal inner)
{
    return circle(cx, cy, outer).subtracted(circle(cx, cy, inner));
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QPainterPath p(QPointF(x1, y1));
    p.lineTo(x2, y2);
    return p;
}

// Angles follow Qt: 0 is at three o'clock and positive spans run counter-clockwise. A start of 0
// and a span of 180 go from the right over the top to the left. arcMoveTo() starts the path on the
// curve, so no line leads to it from the origin.
QPainterPath arc(qreal cx, qreal cy, qreal r, qreal startDeg, qreal spanDeg)
{
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath p;
    p.arcMoveTo(box, startDeg);
    p.arcTo(box, startDeg, spanDeg);
    return p;
}

QPainterPath rotated(const QPainterPath &path, qreal degrees, QPointF centre = { 50, 50 })
{
    // The transform acts on points in reverse order of these calls: the centre moves to the
    // origin, the turn happens, and the centre moves back. With y pointing down, positive degrees
    // turn clockwise.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t.map(path);
}

} // namespace

namespace Glyph {

QPainterPath place(const QPainterPath &unit, const QRectF &target)
{
    QTransform t;
    t.translate(target.left(), target.top());
    // Points are scaled first and then moved. For a target 25.6 wide starting at 7.2, x = 50
    // becomes 12.8 + 7.2 = 20. A target that is not square stretches the glyph.
    t.scale(target.width() / 100.0, target.height() / 100.0);
    return t.map(unit);
}

QPainterPath stroke(const QPainterPath &path, qreal width, bool roundCaps)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(roundCaps ? Qt::RoundCap : Qt::FlatCap);
    s.setJoinStyle(Qt::RoundJoin);
    // simplified() merges the overlaps of a line that crosses itself, leaving one clean outline
    // for later joins and cuts.
    return s.createStroke(path).simplified();
}

QPainterPath envelope()
{
    QPainterPath flap(QPointF(10, 26));
    flap.lineTo(50, 56);
    flap.lineTo(90, 26);
    return rect(6, 22, 88, 58, 7).subtracted(stroke(flap, 7));
}

QPainterPath envelopeOpen()
{
    QPainterPath body = rect(8, 40, 84, 48, 6);
    // The triangle reaches 4 units below the top edge of the body, so the two join without a seam.
    body = body.united(polygon({ { 8, 44 }, { 50, 12 }, { 92, 44 } }));
    QPainterPath fold(QPointF(12, 48));
    fold.lineTo(50, 72);
    fold.lineTo(88, 48);
    return body.subtracted(stroke(fold, 6));
}

QPainterPath padlock()
{
    // The arc's stroke spans 30 ± 5.5 on the left and 70 ± 5.5 on the right, which is why the
    // straight legs start at 24.5 and 64.5 and are 11 wide. Flat ends let arc and legs meet
    // evenly, and the legs run on into the body.
    QPainterPath shackle = stroke(arc(50, 40, 20, 0, 180), 11, false)
                               .united(rect(24.5, 39, 11, 12))
                               .united(rect(64.5, 39, 11, 12));
    QPainterPath body = rect(18, 46, 64, 46, 8);
    QPainterPath keyhole
        = circle(50, 64, 7).united(polygon({ { 46, 66 }, { 54, 66 }, { 56, 82 }, { 44, 82 } }));
    return shackle.united(body).subtracted(keyhole);
}

QPainterPath camera()
{
    QPainterPath body = rect(6, 30, 88, 56, 9).united(rect(32, 18, 36, 18, 5));
    body = body.subtracted(ring(50, 58, 22, 15));
    body = body.subtracted(circle(80, 42, 4));
    return body;
}

QPainterPath handset()
{
    // A classic receiver: a thick bow with a cup at each end, tilted like a lifted phone.
    QPainterPath bow(QPointF(22, 30));
    bow.cubicTo(32, 62, 44, 74, 72, 80);
    QPainterPath shape = stroke(bow, 14);
    // Each cup is turned about its own centre, so it tilts without leaving its end of the bow.
    shape = shape.united(rotated(rect(8, 14, 22, 28, 8), -30, { 19, 28 }));
    shape = shape.united(rotated(rect(66, 70, 28, 22, 8), -30, { 80, 81 }));
    return shape.simplified();
}

QPainterPath bell()
{
    QPainterPath b(QPointF(50, 12));
    b.cubicTo(72, 12, 76, 34, 76, 50);
    b.cubicTo(76, 64, 84, 70, 90, 76);
    b.lineTo(10, 76);
    b.cubicTo(16, 70, 24, 64, 24, 50);
    b.cubicTo(24, 34, 28, 12, 50, 12);
    b.closeSubpath();
    return b.united(circle(50, 84, 9)).united(circle(50, 12, 6)).simplified();
}

QPainterPath signalBars()
{
    QPainterPath p;
    for (int i = 0; i < 4; ++i) {
        // The heights are 22, 42, 62 and 82. Subtracting them from 92 gives all bars the same base
        // line.
        const qreal h = 22 + i * 20;
        p = p.united(rect(10 + i * 22, 92 - h, 15, h, 3));
    }
    return p;
}

QPainterPath gear()
{
    QPainterPath teeth;
    // One tooth at twelve o'clock is copied every 45 degrees about the centre of the box. It
    // reaches down to y = 26 while the wheel starts at 18, so the teeth are firmly joined to it.
    for (int i = 0; i < 8; ++i)
        teeth = teeth.united(rotated(rect(42, 4, 16, 22, 3), i * 45.0));
    return teeth.united(circle(50, 50, 32)).subtracted(circle(50, 50, 13));
}

QPainterPath alarmClock()
{
    QPainterPath p = ring(50, 55, 36, 28);
    p = p.united(rotated(rect(8, 10, 26, 15, 7), -35, { 21, 17 }));
    p = p.united(rotated(rect(66, 10, 26, 15, 7), 35, { 79, 17 }));
    p = p.united(stroke(line(24, 94, 30, 84), 7)).united(stroke(line(76, 94, 70, 84), 7));
    QPainterPath hands(QPointF(50, 36));
    hands.lineTo(50, 56);
    hands.lineTo(64, 64);
    return p.united(stroke(hands, 7)).united(circle(50, 55, 5));
}

QPainterPath notepad()
{
    QPainterPath page = rect(16, 12, 68, 82, 7);
    for (int i = 0; i < 4; ++i)
        page = page.subtracted(rect(28, 34 + i * 14, 44, 5, 2));
    // The binding tabs run from y = 4 to 22 and so straddle the page's top edge at 12.
    for (int i = 0; i < 3; ++i)
        page = page.united(rect(28 + i * 18, 4, 8, 18, 4));
    return page;
}

QPainterPath folder()
{
    QPainterPath back(QPointF(6, 24));
    back.lineTo(6, 84);
    back.lineTo(94, 84);
    back.lineTo(94, 30);
    back.lineTo(46, 30);
    back.lineTo(38, 18);
    back.lineTo(12, 18);
    back.closeSubpath();
    QPainterPath front = polygon({ { 6, 84 }, { 16, 42 }, { 98, 42 }, { 94, 84 } });
    // The groove covers y from 39.5 to 44.5 and is cut before the front is added. The front then
    // covers it from 42 down, leaving a thin gap above its edge; the reverse order would cut into
    // the front as well.
    return back.subtracted(stroke(line(16, 42, 92, 42), 5)).united(front).simplified();
}

QPainterPath document()
{
    QPainterPath page = polygon({ { 18, 6 }, { 62, 6 }, { 84, 28 }, { 84, 94 }, { 18, 94 } });
    // Taking the small triangle out of the large one leaves an L-shaped groove 4 units wide, which
    // sets the folded corner off from the page.
    page = page.subtracted(polygon(
        { { 58, 6 }, { 84, 32 },
            { 58, 32 } }).subtracted(polygon({ { 62, 10 }, { 80, 28 }, { 62, 28 } })));
    for (int i = 0; i < 4; ++i)
        page = page.subtracted(rect(30, 44 + i * 12, i == 3 ? 24 : 42, 5, 2));
    return page;
}

QPainterPath musicNote()
{
    QPainterPath p = rotated(rect(14, 66, 26, 19, 9), -20, { 27, 75 });
    p = p.united(rotated(rect(58, 58, 26, 19, 9), -20, { 71, 67 }));
    p = p.united(rect(33, 20, 8, 58)).united(rect(77, 12, 8, 58));
    // The slanted beam runs from the left edge of the first stem to the right edge of the second,
    // 33 to 85, and ties both notes together.
    p = p.united(polygon({ { 33, 20 }, { 85, 10 }, { 85, 26 }, { 33, 36 } }));
    return p.simplified();
}

QPainterPath play()
{
    return polygon({ { 28, 14 }, { 86, 50 }, { 28, 86 } });
}

// The exact mirror image of next() about x = 50; a change to one needs the same change in the
// other.
QPainterPath previous()
{
    return polygon({ { 52, 18 }, { 52, 82 }, { 16, 50 } })
        .united(polygon({ { 88, 18 }, { 88, 82 }, { 52, 50 } }))
        .united(rect(10, 18, 8, 64));
}

QPainterPath next()
{
    return polygon({ { 48, 18 }, { 48, 82 }, { 84, 50 } })
        .united(polygon({ { 12, 18 }, { 12, 82 }, { 48, 50 } }))
        .united(rect(82, 18, 8, 64));
}

QPainterPath person()
{
    QPainterPath body(QPointF(12, 94));
    body.cubicTo(12, 62, 30, 56, 50, 56);
    body.cubicTo(70, 56, 88, 62, 88, 94);
    body.closeSubpath();
    return circle(50, 30, 20).united(body);
}

QPainterPath calendar()
{
    QPainterPath page = rect(10, 16, 80, 76, 8);
    page = page.subtracted(rect(10, 36, 80, 4));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            page = page.subtracted(rect(19 + col * 17, 47 + row * 14, 11, 9, 1.5));
    page = page.united(rect(26, 6, 9, 20, 4)).united(rect(65, 6, 9, 20, 4));
    return page;
}

QPainterPath calculator()
{
    QPainterPath body = rect(18, 6, 64, 88, 8);
    body = body.subtracted(rect(28, 15, 44, 18, 3));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            body = body.subtracted(rect(28 + col * 16, 42 + row * 12, 12, 8, 2));
    return body;
}

QPainterPath globe()
{
    QPainterPath p = circle(50, 50, 42);
    QPainterPath lines;
    lines.addEllipse(QPointF(50, 50), 17, 40);
    lines.moveTo(50, 8);
    lines.lineTo(50, 92);
    lines.moveTo(8, 50);
    lines.lineTo(92, 50);
    // The two parallels are arcs of large circles centred outside the box. Their middles lie at
    // 110 - 76 = 34 and -10 + 76 = 66, and each spans 28 degrees to either side of the vertical.
    lines.addPath(arc(50, 110, 76, 62, 56));
    lines.addPath(arc(50, -10, 76, 242, 56));
    // The grid lines run out to the edge of the disc and would notch it, so a full rim is added
    // after they are cut.
    return p.subtracted(stroke(lines, 5))
        .subtracted(ring(50, 50, 43, 40))
        .united(ring(50, 50, 43, 39));
}

QPainterPath radio()
{
    QPainterPath body = rect(8, 36, 84, 54, 9);
    body = body.subtracted(ring(34, 63, 16, 11)).subtracted(circle(34, 63, 5));
    for (int i = 0; i < 3; ++i)
        body = body.subtracted(rect(60, 50 + i * 10, 22, 5, 2));
    return body.united(stroke(line(24, 34, 78, 8), 6));
}

QPainterPath exclamation()
{
    return rect(40, 10, 20, 56, 9).united(circle(50, 82, 10));
}

QPainterPath check()
{
    QPainterPath c(QPointF(16, 52));
    c.lineTo(40, 76);
    c.lineTo(84, 26);
    return stroke(c, 16);
}

QPainterPath backArrow()
{
    // The negative span runs clockwise: from the top at (50, 28) through the right and the bottom,
    // ending 20 degrees beyond it. The arrowhead's base is centred on the starting point.
    QPainterPath curve = arc(50, 56, 28, 90, -200);
    QPainterPath p = stroke(curve, 11, false);
    p = p.united(polygon({ { 50, 12 }, { 50, 44 }, { 26, 28 } }));
    return p.simplified();
}

QPainterPath reorderArrows()
{
    QPainterPath p = polygon(
        { { 50, 4 }, { 80, 36 },
            { 20, 36 } }).united(polygon({ { 50, 96 }, { 80, 64 }, { 20, 64 } }));
    return p.united(rect(43, 30, 14, 40));
}

QPainterPath vibration()
{
    QPainterPath p = rect(34, 12, 32, 76, 7).subtracted(rect(40, 22, 20, 38, 2));
    for (int side = 0; side < 2; ++side) {
        // dir points away from the phone, so one loop draws both marks: the left one swings
        // between 24 and 16, the right one between 76 and 84.
        const qreal x = side == 0 ? 24 : 76;
        const qreal dir = side == 0 ? -1 : 1;
        QPainterPath zig(QPointF(x, 30));
        zig.lineTo(x + dir * 8, 40);
        zig.lineTo(x, 50);
        zig.lineTo(x + dir * 8, 60);
        zig.lineTo(x, 70);
        p = p.united(stroke(zig, 6));
    }
    return p;
}

QPainterPath crossOut()
{
    return stroke(line(12, 12, 88, 88), 12);
}

QPainterPath dialPad()
{
    QPainterPath p;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p = p.united(circle(48 + col * 18, 14 + row * 18, 7));
    QTransform t;
    t.translate(2, 44);
    t.scale(0.55, 0.55);
    return p.united(t.map(handset()));
}

QPainterPath callList()
{
    // The handset is shrunk to 60 units and then moved down by 8, so its box ends at x = 60, where
    // the list lines begin.
    QTransform t;
    t.translate(0, 8);
    t.scale(0.6, 0.6);
    QPainterPath p = t.map(handset());
    for (int i = 0; i < 4; ++i)
        p = p.united(rect(60, 18 + i * 20, 34, 9, 4));
    return p;
}

QPainterPath missedArrow()
{
    QPainterPath a(QPointF(12, 20));
    a.lineTo(44, 52);
    a.lineTo(84, 12);
    // The head sits at the start of the line, not its end: the triangle's corner at (4, 8) points
    // to the upper left.
    return stroke(a, 12).united(polygon({ { 4, 8 }, { 36, 8 }, { 4, 40 } }));
}

QPainterPath blocks()
{
    QPainterPath p;
    // Cells lie 22 units apart and are 19 wide, which leaves gaps of 3 between neighbours.
    const QPointF cells[]
        = { { 12, 56 }, { 34, 56 }, { 56, 56 }, { 34, 34 }, { 56, 78 }, { 78, 78 }, { 78, 56 } };
    for (const QPointF &c : cells)
        p = p.united(rect(c.x(), c.y(), 19, 19, 3));
    return p;
}

QPainterPath disc()
{
    return ring(50, 50, 44, 19).united(ring(50, 50, 12, 5)).subtracted(ring(50, 50, 33, 31));
}

QPainterPath wrench()
{
    QPainterPath head = circle(64, 36, 24);
    // The slot starts above the head and reaches just past its centre. Turned by 45 degrees it
    // opens to the upper right, opposite the handle.
    QPainterPath jaw = rotated(rect(56, 0, 16, 38, 2), 45, { 64, 36 });
    head = head.subtracted(jaw);
    return head.united(stroke(line(56, 44, 20, 80), 17)).simplified();
}

QPainterPath headset()
{
    QPainterPath band = stroke(arc(50, 52, 34, 0, 180), 9, false);
    QPainterPath cups = rect(8, 46, 20, 32, 8).united(rect(72, 46, 20, 32, 8));
    QPainterPath boom(QPointF(20, 74));
    boom.quadTo(24, 92, 50, 90);
    return band.united(cups).united(stroke(boom, 6)).united(circle(52, 90, 7)).simplified();
}

QPainterPath microphone()
{
    QPainterPath p = rect(36, 6, 28, 50, 14);
    // From 180 degrees a positive span passes through the bottom, so this is the cradle under the
    // capsule. Its lowest point, y = 64, is where the stem starts.
    p = p.united(stroke(arc(50, 40, 24, 180, 180), 7, false));
    return p.united(rect(46.5, 64, 7, 18)).united(rect(32, 80, 36, 8, 3)).simplified();
}

QPainterPath speechBubble()
{
    QPainterPath p = rect(6, 14, 88, 58, 18);
    p = p.united(polygon({ { 22, 64 }, { 44, 66 }, { 16, 90 } }));
    for (int i = 0; i < 3; ++i)
        p = p.subtracted(circle(30 + i * 20, 43, 6));
    return p.simplified();
}

QPainterPath picture()
{
    QPainterPath frame = rect(6, 14, 88, 72, 7).subtracted(rect(14, 22, 72, 56, 3));
    QPainterPath hills(QPointF(14, 78));
    hills.lineTo(14, 66);
    hills.lineTo(38, 42);
    hills.lineTo(56, 60);
    hills.lineTo(66, 52);
    hills.lineTo(86, 70);
    hills.lineTo(86, 78);
    hills.closeSubpath();
    // The hills touch the opening's edges at x = 14, x = 86 and y = 78, so they fuse with the
    // frame; only the small sun stands free.
    return frame.united(hills).united(circle(68, 36, 8)).simplified();
}

QPainterPath film()
{
    QPainterPath strip = rect(14, 6, 72, 88, 6);
    for (int i = 0; i < 5; ++i) {
        strip = strip.subtracted(rect(19, 12 + i * 16, 8, 9, 2));
        strip = strip.subtracted(rect(73, 12 + i * 16, 8, 9, 2));
    }
    return strip.subtracted(rect(33, 12, 34, 34, 3)).subtracted(rect(33, 54, 34, 34, 3));
}

QPainterPath sun()
{
    QPainterPath rays;
    for (int i = 0; i < 8; ++i)
        rays = rays.united(rotated(rect(36, 6, 8, 14, 4), i * 45.0, { 40, 40 }));
    QPainterPath s = circle(40, 40, 17).united(rays);
    QPainterPath cloud = circle(42, 74, 16)
                             .united(circle(64, 64, 22))
                             .united(circle(82, 78, 14))
                             .united(rect(30, 76, 64, 16, 8));
    // A gap around the cloud keeps the two shapes apart.
    return s.subtracted(cloud.united(stroke(cloud, 8))).united(cloud).simplified();
}

QPainterPath mapPin()
{
    QPainterPath pin(QPointF(50, 94));
    pin.cubicTo(30, 66, 18, 52, 18, 38);
    pin.cubicTo(18, 18, 32, 6, 50, 6);
    pin.cubicTo(68, 6, 82, 18, 82, 38);
    pin.cubicTo(82, 52, 70, 66, 50, 94);
    pin.closeSubpath();
    return pin.subtracted(circle(50, 37, 13));
}

QPainterPath bluetoothRune()
{
    // One unbroken line makes the whole rune: both diagonals cross the upright at (48, 50).
    // Reordering the points would change the figure.
    QPainterPath rune(QPointF(26, 30));
    rune.lineTo(70, 70);
    rune.lineTo(48, 90);
    rune.lineTo(48, 10);
    rune.lineTo(70, 30);
    rune.lineTo(26, 70);
    return stroke(rune, 9, false).simplified();
}

QPainterPath snake()
{
    QPainterPath body(QPointF(12, 84));
    body.cubicTo(30, 92, 44, 80, 40, 64);
    body.cubicTo(36, 48, 58, 42, 64, 56);
    body.cubicTo(70, 70, 88, 64, 84, 46);
    body.cubicTo(80, 30, 64, 26, 60, 20);
    QPainterPath s = stroke(body, 13).united(circle(60, 18, 12));
    return s.subtracted(circle(64, 14, 3)).simplified();
}

QPainterPath numberGrid()
{
    QPainterPath grid = rect(8, 8, 84, 84, 6);
    const bool filled[9] = { true, false, false, false, true, false, true, false, true };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const QRectF cell(15 + col * 25, 15 + row * 25, 20, 20);
            // The cell must be cut before its dot is added, or the cut would remove the dot. The
            // flags are read row by row, so index 6 is the first cell of the last row.
            grid = grid.subtracted(rect(cell.x(), cell.y(), cell.width(), cell.height(), 2));
            if (filled[row * 3 + col])
                grid = grid.united(circle(cell.center().x(), cell.center().y(), 5));
        }
    return grid;
}

QPainterPath stopwatch()
{
    QPainterPath p = ring(50, 56, 38, 30).united(rect(42, 4, 16, 10, 3)).united(rect(46, 12, 8, 8));
    p = p.united(rotated(rect(76, 14, 10, 14, 3), 40, { 81, 21 }));
    QPainterPath hand(QPointF(50, 56));
    hand.lineTo(64, 36);
    return p.united(stroke(hand, 7)).united(circle(50, 56, 6)).simplified();
}

QPainterPath triangle(int direction)
{
    QPainterPath t = polygon({ { 20, 10 }, { 80, 50 }, { 20, 90 } }); // pointing right
    static const qreal angles[] = { 180, 270, 0, 90 };
    // The mask keeps the index within the table, so 4 counts as 0. Turns are clockwise from
    // pointing right: 90 gives down and 270 gives up.
    return rotated(t, angles[direction & 3]);
}

} // namespace Glyph
