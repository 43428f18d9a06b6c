/*
 * Draws the pictures of three clock skins and saves them under screen/01, 02 and 03 of the data
 * directory. The first has single digits and calendar words, the second a finished ring for each
 * hour and minute, the third a dial with separate hands. File names carry the value they show, and
 * the preview's compose finds them by it, so numbering and folders have to stay in step with it.
 * Each skin.png is a backdrop at fixed coordinates, over which the clock pictures are placed
 * later.
 */
#include "skins.h"

#include "artkit.h"
#include "glyphs.h"
#include "programart.h"

#include <QPainter>
#include <QtMath>

namespace {

// Monday comes first and files are numbered from 1, so WED is saved as days/3.png. Reordering the
// list would change which word a day shows.
const QStringList weekdays = { QStringLiteral("MON"), QStringLiteral("TUE"), QStringLiteral("WED"),
    QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT"), QStringLiteral("SUN") };
const QStringList months = { QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
    QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"),
    QStringLiteral("AUG"), QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"),
    QStringLiteral("DEC") };

// Text as a path, filled with a vertical gradient and ringed with a halo.
QImage glowText(int w, int h, const QString &text, const QFont &font, const QColor &top,
    const QColor &bottom, const QColor &halo, qreal haloWidth)
{
    QImage img = Art::canvas(w, h);
    QPainter p(&img);
    Art::prepare(p);
    const QFontMetricsF fm(font);
    const QRectF b = fm.tightBoundingRect(text);
    QPainterPath path;
    // addText wants the start of the baseline, while the bounding box is measured from it and
    // usually has a negative top. Subtracting left and top centres the ink itself: in a 60-pixel
    // image, ink 44 high with top -44 gives 8 + 44, a baseline at 52.
    path.addText(
        QPointF((w - b.width()) / 2 - b.left(), (h - b.height()) / 2 - b.top()), font, text);
    // The gradient covers just the height of the ink, so even small text shows the full change
    // from top to bottom colour.
    QLinearGradient g(0, (h - b.height()) / 2, 0, (h + b.height()) / 2);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    Art::fillOutlined(p, path, g, halo, haloWidth);
    return img;
}

QString skinDir(const QString &data, const char *name)
{
    return data + QLatin1String("/screen/") + QLatin1String(name) + QLatin1Char('/');
}

// The lower colour uses alpha + 30, so alpha must not exceed 225. Callers pass corners on half
// pixels to keep the 1-pixel border sharp. Pen and brush stay set on the painter afterwards.
void panel(QPainter &p, const QRectF &r, int alpha, qreal radius = 12)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(20, 34, 60, alpha));
    g.setColorAt(1, QColor(6, 12, 26, alpha + 30));
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

// Skin 01: big digits on a frosted panel, the calendar row beneath.
void digitSkin(const QString &data)
{
    const QString dir = skinDir(data, "01");
    const QColor top(255, 255, 255), bottom(196, 222, 250), halo(10, 26, 52);
    const QFont digitFont = Art::font(60, true, true);
    for (int d = 0; d <= 9; ++d) {
        // One picture serves both folders, so hour and minute digits always match. The smaller day
        // digits are drawn separately.
        const QImage digit = glowText(40, 60, QString::number(d), digitFont, top, bottom, halo, 2);
        Art::save(digit, dir + QStringLiteral("hour/%1.png").arg(d));
        Art::save(digit, dir + QStringLiteral("min/%1.png").arg(d));
        Art::save(
            glowText(16, 24, QString::number(d), Art::font(22, true, true), top, bottom, halo, 1.4),
            dir + QStringLiteral("day/%1.png").arg(d));
    }
    const QFont word = Art::font(18, true, true);
    for (int i = 0; i < 7; ++i)
        Art::save(glowText(60, 24, weekdays[i], word, QColor(255, 214, 120), QColor(255, 170, 60),
                      halo, 1.4),
            dir + QStringLiteral("days/%1.png").arg(i + 1));
    for (int i = 0; i < 12; ++i)
        Art::save(glowText(60, 24, months[i], word, top, bottom, halo, 1.4),
            dir + QStringLiteral("months/%1.png").arg(i + 1));

    QImage skin = Art::canvas(240, 320);
    QPainter p(&skin);
    Art::prepare(p);
    panel(p, QRectF(14.5, 88.5, 211, 118), 110, 14);
    panel(p, QRectF(14.5, 42.5, 211, 32), 70, 10);
    // Colon between hours and minutes.
    for (const qreal y : { 116.0, 142.0 }) {
        QPainterPath dot;
        dot.addEllipse(QPointF(120, y), 4.5, 4.5);
        Art::fillOutlined(p, dot, top, halo, 1.5);
    }
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(34, 166.5), QPointF(206, 166.5));
    p.end();
    Art::save(skin, dir + QLatin1String("skin.png"));
}

// One ring of skin 02: a track, the part of the period gone by, and the number.
QImage ringImage(int value, int period, const QColor &colour)
{
    const int s = 72;
    QImage img = Art::canvas(s, s);
    QPainter p(&img);
    Art::prepare(p);
    // The ring's pen is 7 wide and reaches 3.5 pixels beyond this box, to 2.5 from the edge, so it
    // stays on the dark disc that starts at 1.
    const QRectF box(6, 6, s - 12, s - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 14, 28, 150));
    p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 50), 7));
    p.drawEllipse(box);
    // Qt counts arcs in sixteenths of a degree, and a negative span runs clockwise. 15 of 60 gives
    // -1440, a quarter turn from 12 to 3 o'clock.
    const int span = qRound(-360.0 * 16 * value / period);
    // Nothing is drawn for zero, which leaves the bare track.
    if (span != 0) {
        // A conical gradient runs anticlockwise from 12, while the arc runs clockwise. The arc
        // therefore begins in the plain colour and turns lighter as it grows.
        QConicalGradient g(box.center(), 90);
        g.setColorAt(0, Art::lighter(colour, 40));
        g.setColorAt(1, colour);
        p.setPen(QPen(QBrush(g), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(box, 90 * 16, span);
    }
    // The first painter has to end here, since Qt allows just one active painter on an image and q
    // opens on the same one.
    p.end();
    // The number is padded to two digits in the picture, but ringSkin leaves the file name
    // unpadded: min/7.png shows 07.
    QImage text = glowText(s, s, QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')),
        Art::font(26, true, true), Qt::white, QColor(220, 230, 245), QColor(6, 12, 24), 1.2);
    QPainter q(&img);
    q.drawImage(0, 0, text);
    return img;
}

void ringSkin(const QString &data)
{
    const QString dir = skinDir(data, "02");
    const QColor hours(60, 200, 255), minutes(255, 140, 60);
    for (int h = 0; h < 24; ++h)
        Art::save(ringImage(h, 24, hours), dir + QStringLiteral("hour/%1.png").arg(h));
    for (int m = 0; m < 60; ++m)
        Art::save(ringImage(m, 60, minutes), dir + QStringLiteral("min/%1.png").arg(m));

    QImage skin = Art::canvas(240, 320);
    QPainter p(&skin);
    Art::prepare(p);
    panel(p, QRectF(2.5, 90.5, 235, 102), 90, 14);
    panel(p, QRectF(6.5, 232.5, 128, 54), 90, 10);
    const QFont label = Art::font(10, true);
    const char *names[] = { "HRS", "MIN", "SEC" };
    // The columns start at 6, 84 and 162 and are 72 wide, the same as a ring image, so each label
    // is centred under a ring placed at the same left.
    for (int i = 0; i < 3; ++i)
        Art::drawHaloText(p, QRectF(6 + i * 78, 172, 72, 14), QLatin1String(names[i]), label,
            QColor(230, 238, 250), QColor(6, 12, 24), 1.0);
    p.end();
    Art::save(skin, dir + QLatin1String("skin.png"));
}

// Skin 03: an ivory dial with a date window, album art in a frame, a dark metal shelf.
void analogSkin(const QString &data)
{
    const QString dir = skinDir(data, "03");
    const int s = 150;
    QImage face = Art::canvas(s, s);
    {
        QPainter p(&face);
        Art::prepare(p);
        const QPointF c(s / 2.0, s / 2.0);
        const qreal r = s / 2.0 - 2;
        // The dial covers all but the outer 7 of the 73-pixel radius, so the bezel's gradient
        // begins at 0.9, close to the edge of the part that stays visible.
        QRadialGradient bezel(c, r);
        bezel.setColorAt(0.9, QColor(60, 64, 72));
        bezel.setColorAt(1, QColor(20, 22, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(bezel);
        p.drawEllipse(c, r, r);
        QRadialGradient dial(c - QPointF(0, r * 0.5), r * 1.6);
        dial.setColorAt(0, QColor(255, 252, 244));
        dial.setColorAt(1, QColor(222, 214, 196));
        p.setBrush(dial);
        p.drawEllipse(c, r - 7, r - 7);
        for (int i = 0; i < 60; ++i) {
            // The angle starts at 12 o'clock. Sine for x and minus cosine for y make it run
            // clockwise on a y axis that points down, so i = 15 lands at 3 o'clock.
            const qreal a = qDegreesToRadians(i * 6.0);
            const bool hour = i % 5 == 0;
            const qreal outer = r - 11, inner = outer - (hour ? 11 : 4);
            p.setPen(QPen(hour ? QColor(40, 36, 30) : QColor(130, 120, 104), hour ? 3 : 1.2,
                Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x() + inner * qSin(a), c.y() - inner * qCos(a)),
                QPointF(c.x() + outer * qSin(a), c.y() - outer * qCos(a)));
        }
        // The date window: the date label of the skin sits in it.
        const QRectF window(42, 105, 66, 16);
        p.setPen(QPen(QColor(120, 110, 92), 1));
        p.setBrush(QColor(255, 255, 255));
        p.drawRoundedRect(window, 3, 3);
        p.setFont(Art::font(9, true));
        p.setPen(QColor(150, 60, 40));
        p.drawText(QRectF(0, 38, s, 14), Qt::AlignCenter, QStringLiteral("SORBENIX"));
    }
    Art::save(face, dir + QLatin1String("face.png"));
    const QColor blued(24, 42, 92), rim(255, 250, 240);
    // The hands use the same canvas size as the face, so their centres coincide. The minute hand
    // is 0.74 * 75 = 55.5 pixels long and stops short of the minute marks, which begin at 58.
    Art::save(ProgramArt::hand(s, 0.46, 0.12, 8, blued, rim), dir + QLatin1String("hhand.png"));
    Art::save(ProgramArt::hand(s, 0.74, 0.16, 6, blued, rim), dir + QLatin1String("mhand.png"));
    Art::save(ProgramArt::barBase(240, 50, Qt::BottomEdge, QColor(58, 52, 46)),
        dir + QLatin1String("base.png"));

    QImage skin = Art::canvas(240, 320);
    QPainter p(&skin);
    Art::prepare(p);
    // A soft shadow under the dial (the dial itself is drawn over this by the desktop).
    QRadialGradient shadow(QPointF(121, 110), 84);
    // The shadow keeps its full strength up to about 71 pixels and fades out at 84. The dial's
    // radius is 73, so only the fading rim shows around it.
    shadow.setColorAt(0.85, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(121, 110), 84, 84);
    // The album-art frame, with a faint note while no cover is shown.
    const QRectF frame(180.5, 180.5, 55, 55);
    panel(p, frame, 140, 6);
    // panel leaves its thin white pen set, so the note gets that outline around its fill.
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawPath(Glyph::place(Glyph::musicNote(), frame.adjusted(14, 14, -14, -14)));
    p.end();
    Art::save(skin, dir + QLatin1String("skin.png"));
}

} // namespace

namespace Skins {

// The three calls do not depend on each other and may run in any order. dataDir comes without a
// trailing slash, because skinDir adds one.
void draw(const QString &dataDir)
{
    digitSkin(dataDir);
    ringSkin(dataDir);
    analogSkin(dataDir);
}

} // namespace Skins
