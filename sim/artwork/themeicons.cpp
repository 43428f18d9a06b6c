/*
 * Paints a fixed table of named icons in one theme's colours and saves each as a PNG in the
 * theme's folder. icons() pairs a name and an edge length with a paint callback; the small
 * factories above it build those callbacks, which hold copies of their colours. No painting
 * happens until draw() runs a callback on a fresh transparent canvas and passes it the edge
 * length. Shapes come from Glyph as paths in a 100 x 100 box and are mapped into a box worked out
 * from that length, while some margins and line widths are plain pixels.
 */
#include "themeicons.h"

#include "artkit.h"
#include "glyphs.h"
#include "themes.h"

#include <QPainter>
#include <QtMath>

#include <functional>

namespace {

using Painter = std::function<void(QPainter &, qreal size)>;

// One row of the icon table: the square canvas to make, what to paint on it and what to call the
// result.
struct Icon
{
    // The file name without folder and suffix; a repeated name would overwrite the earlier
    // picture.
    QString name;
    // Edge of the square canvas in pixels, also handed to paint as its size.
    int size;
    Painter paint;
};

// A pictogram in a colour gradient with a thin rim: the look of menu and list icons.
void glyph(QPainter &p, const QPainterPath &unit, const QRectF &box, const QColor &fill,
    const QColor &rim, qreal rimWidth)
{
    const QPainterPath path = Glyph::place(unit, box);
    // The gradient spans the box and not the path, so a glyph that fills only part of its box
    // shows only part of the shading.
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, Art::lighter(fill, 40));
    g.setColorAt(1, fill);
    Art::fillOutlined(p, path, g, rim, rimWidth);
}

// The square left after taking margin pixels off each side: size 16 with margin 1.2 gives 13.6 x
// 13.6 at (1.2, 1.2). The margin must stay below half the size.
QRectF inset(qreal size, qreal margin)
{
    return QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
}

// A callback for a lone glyph. The shape function is called when the icon is painted, not when the
// table is built. The rim follows the edge length, about 0.73 pixels at 16 and 0.91 at 20, but the
// margin is in pixels.
Painter simple(QPainterPath (*shape)(), const QColor &fill, const QColor &rim, qreal margin = 1.2)
{
    return [=](QPainter &p, qreal s) { glyph(p, shape(), inset(s, margin), fill, rim, s / 22.0); };
}

// A round key of the music-control bar: a dark glass disc with a light pictogram.
Painter playerKey(QPainterPath (*shape)(), const Theme &t)
{
    // The capture copies the whole Theme, so the callback does not depend on the caller's object
    // staying alive.
    return [=](QPainter &p, qreal s) {
        const QRectF disc = inset(s, 0.8);
        // The bright centre lies a quarter of the edge above the middle, so the disc looks lit
        // from above and darkens towards its lower rim.
        QRadialGradient g(disc.center() - QPointF(0, s * 0.25), s * 0.7);
        g.setColorAt(0, QColor(90, 96, 110, 235));
        g.setColorAt(1, QColor(14, 16, 22, 235));
        p.setPen(QPen(Art::withAlpha(t.onWallpaper, 200), qMax(1.0, s / 24)));
        p.setBrush(g);
        p.drawEllipse(disc);
        // A margin of 28 percent on each side leaves 44 percent for the pictogram, about 10.6
        // pixels on a 24-pixel key.
        const qreal m = s * 0.28;
        QRectF box = inset(s, m);
        // The shape is recognised by its function pointer. Only the play key moves, 0.72 pixels to
        // the right at size 24.
        if (shape == Glyph::play)
            box.translate(s * 0.03, 0);
        glyph(p, shape(), box, t.onWallpaper, Art::withAlpha(t.onWallpaperRim, 160), s / 40.0);
    };
}

// A small triangle drawn over the wallpaper: white with a dark rim so it reads anywhere.
Painter arrow(int direction, const Theme &t)
{
    // The direction uses the numbers of Glyph::triangle(). Margin and outline are fixed pixels
    // chosen for tiny pictures: at 7 pixels the triangle gets a box of 6.2.
    return [=](QPainter &p, qreal s) {
        const QPainterPath path = Glyph::place(Glyph::triangle(direction), inset(s, 0.4));
        Art::fillOutlined(p, path, t.onWallpaper, Art::withAlpha(t.onWallpaperRim, 170), 0.45);
    };
}

// A coloured disc with a white pictogram: the title icons of popups.
Painter badge(QPainterPath (*shape)(), const QColor &colour, qreal glyphMargin = 0.26)
{
    // Here glyphMargin is a fraction of the edge, not pixels: 0.26 at size 24 takes 6.24 pixels
    // off each side and leaves 11.52 for the pictogram.
    return [=](QPainter &p, qreal s) {
        const QRectF disc = inset(s, 0.8);
        QLinearGradient g(disc.topLeft(), disc.bottomLeft());
        g.setColorAt(0, Art::lighter(colour, 45));
        g.setColorAt(1, Art::darker(colour, 20));
        p.setPen(QPen(Art::darker(colour, 80), qMax(1.0, s / 22)));
        p.setBrush(g);
        p.drawEllipse(disc);
        // Without this the disc's dark pen would also outline the white pictogram.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(Glyph::place(shape(), inset(s, s * glyphMargin)));
    };
}

// Picks the picture by testing the flags in a fixed order: sequence, ring with vibrate, vibrate
// alone, then the bell. silent therefore counts only when sequence and vibrate are off, and a call
// with no flag set draws the same plain bell as ring.
Painter alertProfile(const Theme &t, bool ring, bool vibrate, bool silent, bool sequence)
{
    return [=](QPainter &p, qreal s) {
        if (sequence) {
            // Phone at the upper left, bell at the lower right. At size 20 the phone's box ends at
            // 12 and the bell's starts at 8.8, so they overlap and the bell, drawn second, lies on
            // top.
            glyph(p, Glyph::vibration(), QRectF(0, 0, s * 0.6, s * 0.6), t.accent, t.accentRim,
                s / 24);
            glyph(p, Glyph::bell(), QRectF(s * 0.44, s * 0.42, s * 0.56, s * 0.58), t.accent,
                t.accentRim, s / 24);
            return;
        }
        if (ring && vibrate) {
            glyph(p, Glyph::bell(), QRectF(s * 0.16, s * 0.06, s * 0.68, s * 0.68), t.accent,
                t.accentRim, s / 24);
            // Two zigzags in the 100 x 100 box, mirrored about its middle: the left one swings
            // between x 6 and 13, the right one between 94 and 87. Joined into one path, they are
            // placed and outlined in a single step.
            QPainterPath marks;
            for (int side = 0; side < 2; ++side) {
                const qreal x = side ? 94 : 6;
                const qreal d = side ? -7 : 7;
                QPainterPath z(QPointF(x, 40));
                z.lineTo(x + d, 52);
                z.lineTo(x, 64);
                z.lineTo(x + d, 76);
                marks = marks.united(Glyph::stroke(z, 7));
            }
            glyph(p, marks, inset(s, 0.5), t.accent, t.accentRim, s / 30);
            return;
        }
        if (vibrate) {
            glyph(p, Glyph::vibration(), inset(s, 1), t.accent, t.accentRim, s / 24);
            return;
        }
        glyph(p, Glyph::bell(), inset(s, 1.5), silent ? QColor(140, 146, 156) : t.accent,
            silent ? QColor(60, 64, 72) : t.accentRim, s / 24);
        // Drawn after the bell and in the same box, so the bar lies over it and their coordinates
        // in the unit box line up.
        if (silent)
            Art::fillOutlined(p, Glyph::place(Glyph::crossOut(), inset(s, 1.5)), t.warning,
                Art::darker(t.warning, 90), s / 30);
    };
}

// Paints the dial from the outside in, without hands. The tick lengths, the number ring and the
// text boxes are fixed pixels that suit the 100-pixel icon; another size needs them adjusted.
void clockFace(QPainter &p, qreal s, const Theme &t)
{
    const QPointF c(s / 2, s / 2);
    // Half of the 3-pixel rim lies outside this radius, so the stroke just reaches the canvas
    // edge: 48.5 + 1.5 = 50 at size 100.
    const qreal r = s / 2 - 1.5;
    QRadialGradient dial(c - QPointF(0, r * 0.4), r * 1.5);
    dial.setColorAt(0, QColor(255, 255, 255, 235));
    dial.setColorAt(1, QColor(214, 224, 236, 225));
    p.setPen(QPen(Art::darker(t.accent, 60), 3));
    p.setBrush(dial);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(Art::withAlpha(Qt::white, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r - 2.5, r - 2.5);
    for (int i = 0; i < 60; ++i) {
        // Angles run clockwise from 12, hence sine for x and minus cosine for y, which grows
        // downwards. Minute 15 gives 90 degrees, the point at the right.
        const qreal a = qDegreesToRadians(i * 6.0);
        const bool hour = i % 5 == 0;
        const qreal outer = r - 5;
        const qreal inner = outer - (hour ? 8 : 3);
        p.setPen(QPen(hour ? QColor(30, 40, 56) : QColor(110, 120, 136), hour ? 2.4 : 1,
            Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() + inner * qSin(a), c.y() - inner * qCos(a)),
            QPointF(c.x() + outer * qSin(a), c.y() - outer * qCos(a)));
    }
    p.setFont(Art::font(s * 0.11, true));
    p.setPen(QColor(30, 40, 56));
    // Radius of the number centres, 26.5 at size 100; the long ticks there run from 35.5 to 43.5,
    // which leaves room for the digits.
    const qreal nr = r - 22;
    const int numbers[] = { 12, 3, 6, 9 };
    for (int k = 0; k < 4; ++k) {
        const qreal a = qDegreesToRadians(k * 90.0);
        const QPointF at(c.x() + nr * qSin(a), c.y() - nr * qCos(a));
        p.drawText(
            QRectF(at.x() - 12, at.y() - 8, 24, 16), Qt::AlignCenter, QString::number(numbers[k]));
    }
}

// The whole icon set for one theme. The names are what the icons are looked up by, so renaming a
// row also needs a change where the icon is requested.
QList<Icon> icons(const Theme &t)
{
    const QColor a = t.accent, rim = t.accentRim;
    return {
        // Options menu (shown at 16 x 16).
        { QStringLiteral("security_std"), 16, simple(Glyph::padlock, a, rim) },
        { QStringLiteral("camera_std"), 16, simple(Glyph::camera, a, rim, 0.8) },
        { QStringLiteral("msg_std"), 16, simple(Glyph::envelope, a, rim, 0.6) },
        { QStringLiteral("netwk_std"), 16, simple(Glyph::signalBars, a, rim) },
        { QStringLiteral("bluetooth_std"), 16, simple(Glyph::headset, a, rim, 0.6) },
        { QStringLiteral("settings_std"), 16, simple(Glyph::gear, a, rim, 0.8) },
        { QStringLiteral("alarm_clock_std"), 16, simple(Glyph::alarmClock, a, rim, 0.6) },
        // Desktop.
        { QStringLiteral("notepad_std"), 20,
            simple(Glyph::notepad, QColor(250, 214, 80), QColor(110, 80, 10)) },
        { QStringLiteral("analog_clock_face"), 100,
            [t](QPainter &p, qreal s) { clockFace(p, s, t); } },
        { QStringLiteral("mp_lft_arrw_p_nav"), 7, arrow(0, t) },
        { QStringLiteral("mp_up_arrw_p_nav"), 7, arrow(1, t) },
        { QStringLiteral("mp_rt_arrw_p_nav"), 7, arrow(2, t) },
        { QStringLiteral("mp_dwn_arrw_p_nav"), 7, arrow(3, t) },
        { QStringLiteral("media_player_std"), 30, playerKey(Glyph::musicNote, t) },
        { QStringLiteral("mp_prev_unp_nav"), 24, playerKey(Glyph::previous, t) },
        { QStringLiteral("mp_play_unp_nav"), 24, playerKey(Glyph::play, t) },
        { QStringLiteral("mp_next_unp_nav"), 24, playerKey(Glyph::next, t) },
        // Alert profiles.
        { QStringLiteral("alert_ring_idle8"), 20, alertProfile(t, true, false, false, false) },
        { QStringLiteral("alert_vibrate_idle8"), 20, alertProfile(t, false, true, false, false) },
        { QStringLiteral("alert_silent_idle8"), 20, alertProfile(t, false, false, true, false) },
        { QStringLiteral("alert_ring_n_vib_idle8"), 20, alertProfile(t, true, true, false, false) },
        { QStringLiteral("alert_vib_then_ring_idle8"), 20,
            alertProfile(t, false, false, false, true) },
        // Popup titles.
        { QStringLiteral("action_required_pop"), 24,
            badge(Glyph::exclamation, QColor(240, 160, 30)) },
        { QStringLiteral("alert_pop"), 24, badge(Glyph::bell, t.warning, 0.22) },
        { QStringLiteral("ok_pop"), 24, badge(Glyph::check, t.confirm, 0.24) },
        { QStringLiteral("call_enter_thb"), 24, badge(Glyph::dialPad, QColor(46, 150, 70), 0.2) },
        // Lists and pickers.
        { QStringLiteral("recnt_missed_call_small"), 20,
            [t](QPainter &p, qreal s) {
                glyph(p, Glyph::handset(), QRectF(0, s * 0.3, s * 0.72, s * 0.7), t.accent,
                    t.accentRim, s / 24);
                // The arrow takes the upper right and is painted over the handset: at size 20 it
                // starts at x 9, while the handset's box reaches 14.4.
                glyph(p, Glyph::missedArrow(), QRectF(s * 0.45, 0.5, s * 0.54, s * 0.5), t.warning,
                    Art::darker(t.warning, 90), s / 30);
            } },
        { QStringLiteral("msg_msgemail_unread_small"), 20,
            [t](QPainter &p, qreal s) {
                glyph(p, Glyph::envelope(), inset(s, 0.6), t.accent, t.accentRim, s / 24);
                // The unread mark: at size 20 a dot of radius 3.4 around (16, 5.2), with a white
                // outline that sets it off from the envelope.
                QPainterPath dot;
                dot.addEllipse(QPointF(s * 0.8, s * 0.26), s * 0.17, s * 0.17);
                Art::fillOutlined(p, dot, t.warning, Qt::white, s / 24);
            } },
        { QStringLiteral("fm_folder_small"), 19,
            simple(Glyph::folder, QColor(238, 186, 64), QColor(120, 80, 10), 0.6) },
        { QStringLiteral("msg_receipt_request_small"), 19,
            simple(Glyph::document, QColor(236, 240, 246), QColor(80, 92, 110), 0.8) },
        { QStringLiteral("gen_back_to_arrw_thb"), 19, simple(Glyph::backArrow, a, rim) },
        { QStringLiteral("gen_reorder_arrw_small"), 19, simple(Glyph::reorderArrows, a, rim) },
        // The own menu's row arrows (shown at 7 x 7).
        { QStringLiteral("left_nav_icon_std"), 7, arrow(0, t) },
        { QStringLiteral("right_nav_icon_std"), 7, arrow(2, t) },
    };
}

} // namespace

namespace ThemeIcons {

void draw(const Theme &theme, const QString &themeDir)
{
    for (const Icon &icon : icons(theme)) {
        QImage img = Art::canvas(icon.size, icon.size);
        QPainter p(&img);
        Art::prepare(p);
        icon.paint(p, icon.size);
        // Painting has to be finished before the image is handed to save().
        p.end();
        Art::save(img, themeDir + QLatin1Char('/') + icon.name + QLatin1String(".png"));
    }
}

} // namespace ThemeIcons
