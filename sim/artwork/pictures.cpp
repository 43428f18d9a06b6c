/*
 * Paints wallpapers, album covers and application icons with QPainter, so no picture files need to
 * be supplied. Each scene function creates its own image, builds it from back to front and returns
 * it; softBlob, hill and fillVertical are the shared brushes. A new QImage holds uninitialised
 * pixels, so every scene starts with an opaque fill over the whole area, and that fill has to stay
 * first. themeWallpaper hands its image back to the caller, while drawPhoneFiles saves the others
 * under the phone's root. The scenes share no state.
 */
#include "pictures.h"

#include "appicons.h"
#include "artkit.h"
#include "glyphs.h"
#include "themes.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

namespace {

constexpr int W = 240;
constexpr int H = 320;

// Paints an ellipse that fades from the given colour at its centre to nothing at its rim.
// QRadialGradient is circular, so a circle of radius 1 is drawn and the painter stretched to rx by
// ry. The save and restore pair also gives the caller back its own pen and brush.
void softBlob(QPainter &p, const QPointF &c, qreal rx, qreal ry, const QColor &colour)
{
    QRadialGradient g(c, 1.0);
    g.setColorAt(0, colour);
    g.setColorAt(1, Art::withAlpha(colour, 0));
    p.save();
    // Scaling between the two translations leaves c where it is. Without them the scale would work
    // from the origin and move the blob away.
    p.translate(c);
    p.scale(rx, ry);
    p.translate(-c);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, 1.0, 1.0);
    p.restore();
}

// Returns a closed shape: a sine ridge on top, with the bottom corners of the picture below it.
// The waves argument counts half periods, so 2 gives one full swing. With baseY 236, amplitude 14,
// phase 0.6 and waves 1.6 the ridge moves between y = 222 and y = 250.
QPainterPath hill(qreal baseY, qreal amplitude, qreal phase, qreal waves)
{
    QPainterPath path(QPointF(0, H));
    // The width has to be a multiple of the step for the ridge to reach the right edge exactly:
    // 240 / 4 gives 60 steps.
    for (int x = 0; x <= W; x += 4)
        path.lineTo(x, baseY - amplitude * qSin(phase + x / qreal(W) * waves * M_PI));
    path.lineTo(W, H);
    path.closeSubpath();
    return path;
}

// Stops are fractions of the rectangle's height. Below the last stop Qt keeps its colour, so a
// list that ends at 0.8 on a 320-pixel picture is plain from y = 256 down.
void fillVertical(
    QPainter &p, const QRectF &r, std::initializer_list<std::pair<qreal, QColor>> stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto &s : stops)
        g.setColorAt(s.first, s.second);
    p.fillRect(r, g);
}

QImage skyWallpaper()
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    fillVertical(p, img.rect(),
        { { 0, QColor(22, 66, 132) }, { 0.55, QColor(82, 150, 214) },
            { 0.8, QColor(170, 212, 240) } });
    softBlob(p, { 186, 70 }, 90, 90, QColor(255, 244, 200, 150));
    softBlob(p, { 186, 70 }, 22, 22, QColor(255, 252, 230, 255));
    const QPointF clouds[]
        = { { 50, 120 }, { 86, 112 }, { 70, 132 }, { 170, 170 }, { 204, 164 }, { 140, 60 } };
    for (const QPointF &c : clouds)
        softBlob(p, c, 46, 16, QColor(255, 255, 255, 120));
    QLinearGradient far(0, 210, 0, H);
    far.setColorAt(0, QColor(96, 160, 120));
    far.setColorAt(1, QColor(40, 100, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(far);
    p.drawPath(hill(236, 14, 0.6, 1.6));
    // The near hill comes second because it has to cover the foot of the far one. Its gradient
    // also starts lower, at 250 instead of 210.
    QLinearGradient near(0, 250, 0, H);
    near.setColorAt(0, QColor(70, 140, 70));
    near.setColorAt(1, QColor(24, 70, 40));
    p.setBrush(near);
    p.drawPath(hill(266, 18, 2.2, 1.1));
    return img;
}

QImage nightWallpaper()
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    fillVertical(p, img.rect(),
        { { 0, QColor(8, 10, 34) }, { 0.6, QColor(40, 26, 84) }, { 1, QColor(92, 44, 96) } });
    // A fixed seed makes the generator repeat its sequence, so drawing the picture again does not
    // scatter the stars anew.
    QRandomGenerator stars(20240611);
    for (int i = 0; i < 90; ++i) {
        const QPointF at(stars.bounded(W), stars.bounded(230));
        // Radius runs from 0.4 to 1.3 in steps of 0.1, and the alpha below from 120 to 254, so it
        // stays inside QColor's range.
        const qreal r = 0.4 + stars.bounded(10) / 10.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 230, 120 + stars.bounded(135)));
        p.drawEllipse(at, r, r);
    }
    softBlob(p, { 60, 72 }, 60, 60, QColor(255, 230, 170, 70));
    QPainterPath moon;
    moon.addEllipse(QPointF(60, 72), 20, 20);
    // A crescent: a disc of radius 20 minus one of radius 18 that is shifted right and up. The pen
    // is still off from the star loop, so the shape gets no outline.
    QPainterPath bite;
    bite.addEllipse(QPointF(70, 64), 18, 18);
    p.setBrush(QColor(255, 236, 190));
    p.drawPath(moon.subtracted(bite));
    // A skyline: blocks of towers with a few lit windows.
    QRandomGenerator city(77);
    p.setBrush(QColor(16, 10, 30));
    // Towers are 14 to 35 pixels wide and 30 to 99 high. Each starts 2 pixels inside the one
    // before, which leaves no gap of sky, and x still grows by at least 12 a turn, so the loop
    // ends.
    int x = 0;
    QList<QRectF> towers;
    while (x < W) {
        const int w = 14 + city.bounded(22);
        const int h = 30 + city.bounded(70);
        towers << QRectF(x, H - h, w, h);
        x += w - 2;
    }
    for (const QRectF &t : towers)
        p.drawRect(t);
    // Windows wait until all towers stand, or the next tower would paint over those in the shared
    // strip. Rows stop at y = 286, so a tower 40 high or less gets none: its first row would be at
    // 280 + 6. The generator is the one that sized the towers, so a change to the tower loop also
    // moves the lit windows.
    for (const QRectF &t : towers)
        for (qreal wy = t.top() + 6; wy < H - 34; wy += 8)
            for (qreal wx = t.left() + 4; wx < t.right() - 5; wx += 6)
                if (city.bounded(5) == 0)
                    p.fillRect(QRectF(wx, wy, 2.5, 3), QColor(255, 200, 110, 200));
    return img;
}

QImage aurora()
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    fillVertical(p, img.rect(), { { 0, QColor(4, 14, 30) }, { 1, QColor(10, 46, 60) } });
    const QColor bands[]
        = { QColor(60, 240, 160, 90), QColor(120, 90, 240, 80), QColor(40, 200, 220, 70) };
    for (int b = 0; b < 3; ++b) {
        for (int k = 0; k < 14; ++k) {
            // Both ends lie 20 pixels outside the picture. The widest stroke is 10 + 13 * 2 = 36
            // pixels, so its round cap reaches 18 pixels and ends at x = -2, out of sight.
            QPainterPath ribbon(QPointF(-20, 120 + b * 40 + k * 2));
            ribbon.cubicTo(QPointF(60, 40 + b * 30 - k * 3), QPointF(160, 220 - b * 20 + k),
                QPointF(260, 90 + b * 50));
            // Fourteen faint strokes of growing width lie nearly on top of one another, and their
            // overlap builds a bright core with soft edges.
            p.setPen(QPen(Art::withAlpha(bands[b], 16), 10 + k * 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(ribbon);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(2, 8, 14));
    p.drawPath(hill(292, 10, 1.0, 2.4));
    return img;
}

QImage dunes()
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    fillVertical(p, img.rect(),
        { { 0, QColor(250, 190, 120) }, { 0.5, QColor(240, 140, 90) },
            { 1, QColor(150, 60, 60) } });
    softBlob(p, { 120, 150 }, 50, 50, QColor(255, 245, 210, 230));
    // Ridges go from far to near, each base 28 pixels lower than the last, so nearer dunes cover
    // farther ones. The brightness at the top drops from 230 to 110 on the way, and the first
    // ridge hides the lower part of the sun.
    for (int i = 0; i < 5; ++i) {
        QLinearGradient g(0, 170 + i * 30, 0, H);
        g.setColorAt(0, QColor::fromHsv(24 - i * 3, 150 + i * 15, 230 - i * 30));
        g.setColorAt(1, QColor::fromHsv(10, 200, 110 - i * 10));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(hill(190 + i * 28, 10 + i * 2, i * 1.3, 1.2 + i * 0.3));
    }
    return img;
}

QImage lagoon()
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    QRadialGradient g(QPointF(140, 130), 260);
    g.setColorAt(0, QColor(80, 210, 210));
    g.setColorAt(1, QColor(6, 60, 90));
    p.fillRect(img.rect(), g);
    const QPointF drops[] = { { 140, 130 }, { 60, 240 }, { 190, 270 } };
    for (const QPointF &d : drops) {
        for (int r = 8; r < 160; r += 12) {
            // The rings fade outwards: alpha is 86 at r = 8 and 14 at r = 152, the last one. qMax
            // takes effect only if the loop is extended past r = 180, where the alpha would turn
            // negative.
            p.setPen(QPen(QColor(255, 255, 255, qMax(0, 90 - r / 2)), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(d, r, r * 0.8);
        }
    }
    return img;
}

QImage bloom()
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    fillVertical(p, img.rect(), { { 0, QColor(34, 16, 48) }, { 1, QColor(80, 20, 60) } });
    const QPointF c(120, 150);
    // Counts down so that the long outer petals are painted first and the shorter inner rings lie
    // on top. The rings have 20, 16, 12 and 8 petals.
    for (int ring = 3; ring >= 0; --ring) {
        const int petals = 8 + ring * 4;
        for (int i = 0; i < petals; ++i) {
            p.save();
            p.translate(c);
            // The extra 11 degrees per ring keeps the petals of neighbouring rings from lining up.
            // Gradient and ellipse are both given in the turned coordinates, so the colour follows
            // each petal's own axis.
            p.rotate(i * 360.0 / petals + ring * 11);
            QLinearGradient g(0, 0, 0, -40 - ring * 28);
            g.setColorAt(0, QColor::fromHsv(330 - ring * 18, 160, 255, 220));
            g.setColorAt(1, QColor::fromHsv(300 - ring * 18, 200, 140, 120));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(QRectF(-9 - ring * 3, -44 - ring * 28, 18 + ring * 6, 46 + ring * 26));
            p.restore();
        }
    }
    softBlob(p, c, 18, 18, QColor(255, 230, 160, 255));
    return img;
}

QImage nightDriveCover()
{
    const int s = 200;
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    // The stops at 0.55 and 0.56 are only 2 pixels apart on this 200-pixel cover, which makes a
    // hard horizon at about y = 110 instead of a blend.
    fillVertical(p, img.rect(),
        { { 0, QColor(30, 8, 60) }, { 0.55, QColor(230, 60, 120) }, { 0.56, QColor(20, 6, 40) },
            { 1, QColor(10, 2, 20) } });
    // The sun, cut by horizontal slits.
    QPainterPath sun;
    sun.addEllipse(QPointF(100, 98), 50, 50);
    QPainterPath keep;
    keep.addRect(0, 0, s, 110);
    sun = sun.intersected(keep);
    for (int i = 0; i < 5; ++i) {
        QPainterPath slit;
        // Slits start every 8 pixels and grow from 2 to 6 pixels high, so the bands left between
        // them shrink from 6 pixels to 3 towards the horizon.
        slit.addRect(0, 70 + i * 8, s, 2 + i);
        sun = sun.subtracted(slit);
    }
    QLinearGradient sg(0, 48, 0, 110);
    sg.setColorAt(0, QColor(255, 230, 90));
    sg.setColorAt(1, QColor(255, 90, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawPath(sun);
    // A road running to the horizon over a glowing grid.
    p.setPen(QPen(QColor(255, 80, 200, 170), 1.2));
    // Each line leaves the horizon at 6-pixel spacing and reaches the bottom at 40, which gives
    // the perspective. The outer ones end beyond the picture and are clipped.
    for (int i = -10; i <= 10; ++i)
        p.drawLine(QPointF(100 + i * 6, 111), QPointF(100 + i * 40, s));
    for (int k = 1; k < 9; ++k) {
        // Squaring k widens the gaps towards the viewer: k = 1 gives about y = 112.4 and k = 8
        // gives exactly 200, the bottom edge.
        const qreal y = 111 + (s - 111) * (k * k) / 64.0;
        p.drawLine(QPointF(0, y), QPointF(s, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.setFont(Art::font(17, true));
    p.setPen(QColor(255, 240, 250));
    p.drawText(QRectF(0, 8, s, 24), Qt::AlignCenter, QStringLiteral("NIGHT DRIVE"));
    p.setFont(Art::font(10));
    p.drawText(QRectF(0, 28, s, 16), Qt::AlignCenter, QStringLiteral("velvet circuit"));
    return img;
}

QImage paperBoatsCover()
{
    const int s = 200;
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Art::prepare(p);
    fillVertical(p, img.rect(), { { 0, QColor(240, 232, 210) }, { 1, QColor(210, 196, 170) } });
    for (int i = 0; i < 4; ++i) {
        QPainterPath wave(QPointF(0, 130 + i * 16));
        // Dividing by 14 makes one wave about 88 pixels long, and adding i shifts each row by one
        // radian so the crests do not stack.
        for (int x = 0; x <= s; x += 4)
            wave.lineTo(x, 130 + i * 16 + 5 * qSin(x / 14.0 + i));
        p.setPen(QPen(QColor(60, 110, 150, 200 - i * 30), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    // The hull is filled and drawn after the waves, so it hides the first wave where the two
    // cross.
    const QPolygonF boat({ { 60, 118 }, { 140, 118 }, { 124, 134 }, { 76, 134 } });
    const QPolygonF sail({ { 100, 62 }, { 100, 116 }, { 64, 116 } });
    const QPolygonF sail2({ { 104, 72 }, { 104, 116 }, { 134, 116 } });
    p.setPen(QPen(QColor(40, 50, 60), 1.4));
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(boat);
    p.setBrush(QColor(230, 90, 70));
    p.drawPolygon(sail);
    p.setBrush(QColor(250, 250, 246));
    p.drawPolygon(sail2);
    p.setFont(Art::font(16, true));
    p.setPen(QColor(40, 50, 60));
    p.drawText(QRectF(0, 10, s, 24), Qt::AlignCenter, QStringLiteral("PAPER BOATS"));
    return img;
}

} // namespace

namespace Pictures {

// Only the exact name Night, in that letter case, selects the night scene; any other theme gets
// the daytime sky.
QImage themeWallpaper(const Theme &theme)
{
    return theme.name == QLatin1String("Night") ? nightWallpaper() : skyWallpaper();
}

// Pass root without a trailing slash, since the paths below begin with one.
void drawPhoneFiles(const QString &root)
{
    const QString images = root + QLatin1String("/mmc/mmca1/Images/");
    // The names differ in extension and letter case, so on a case-sensitive file system a reader
    // has to use these exact spellings.
    Art::save(aurora(), images + QLatin1String("Aurora.jpg"));
    Art::save(dunes(), images + QLatin1String("Dunes.png"));
    Art::save(lagoon(), images + QLatin1String("lagoon.jpg"));
    Art::save(bloom(), images + QLatin1String("Bloom.PNG"));

    const QString music = root + QLatin1String("/mmc/mmca1/Music/Velvet Circuit/");
    Art::save(nightDriveCover(), music + QLatin1String("Night Drive/cover.jpg"));
    Art::save(paperBoatsCover(), music + QLatin1String("Paper Boats/folder.jpg"));

    // Icons that installed applications keep beside their own files.
    const QString rockbox = root + QLatin1String("/mmc/mmca1/.system/QTDownLoad/rockbox/");
    const QColor amber = QColor::fromHsv(18, 210, 210);
    // Each application gets the same glyph and colour twice, at 40 pixels as _usr and at 80 as
    // _big.
    Art::save(AppIcons::tile(Glyph::disc(), amber, 40), rockbox + QLatin1String("rockbox_usr.png"));
    Art::save(AppIcons::tile(Glyph::disc(), amber, 80), rockbox + QLatin1String("rockbox_big.png"));
    const QString blocks = root + QLatin1String("/mmc/mmca1/.system/java/Blocks/icons/");
    const QColor teal = QColor::fromHsv(186, 200, 190);
    Art::save(AppIcons::tile(Glyph::blocks(), teal, 40), blocks + QLatin1String("blocks_usr.png"));
    Art::save(AppIcons::tile(Glyph::blocks(), teal, 80), blocks + QLatin1String("blocks_big.png"));
    const QString snake = root + QLatin1String("/mmc/mmca1/.system/java/Snake/icons/");
    const QColor leaf = QColor::fromHsv(100, 200, 170);
    Art::save(AppIcons::tile(Glyph::snake(), leaf, 40), snake + QLatin1String("snake_usr.png"));
    Art::save(AppIcons::tile(Glyph::snake(), leaf, 80), snake + QLatin1String("snake_big.png"));
    const QString sudoku = root + QLatin1String("/mmc/mmca1/.system/java/Sudoku/icons/");
    const QColor plum = QColor::fromHsv(290, 150, 170);
    Art::save(
        AppIcons::tile(Glyph::numberGrid(), plum, 40), sudoku + QLatin1String("sudoku_usr.png"));
    Art::save(
        AppIcons::tile(Glyph::numberGrid(), plum, 80), sudoku + QLatin1String("sudoku_big.png"));

    // The placeholder the own menu shows where there is no arrow.
    Art::save(Art::canvas(8, 8),
        root + QLatin1String("/ezxlocal/Vorlaxen/usr/bin/panelkit/images/null.png"));
}

} // namespace Pictures
