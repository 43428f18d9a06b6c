/*
 * Turns a table of file stems, pictogram functions and base colours into the icon files of one
 * theme. draw() walks the table, has tileColour() adapt each entry to the theme, and passes glyph
 * and colour to tile(), which paints one square picture from back to front. Art::save() ends the
 * program when a write fails, so nothing here checks for errors.
 */
#include "appicons.h"

#include "artkit.h"
#include "glyphs.h"
#include "themes.h"

#include <QPainter>

namespace AppIcons {

const QList<Entry> &entries()
{
    static const QList<Entry> list = {
        { QStringLiteral("messages"), Glyph::envelope, 128, 190 },
        { QStringLiteral("contacts"), Glyph::person, 24, 210 },
        { QStringLiteral("calllog"), Glyph::callList, 188, 200 },
        { QStringLiteral("camera"), Glyph::camera, 220, 90 },
        { QStringLiteral("mediaplayer"), Glyph::musicNote, 276, 170 },
        { QStringLiteral("alarm"), Glyph::alarmClock, 352, 190 },
        { QStringLiteral("calendar"), Glyph::calendar, 8, 200 },
        { QStringLiteral("calculator"), Glyph::calculator, 232, 120 },
        { QStringLiteral("browser"), Glyph::globe, 206, 210 },
        { QStringLiteral("notes"), Glyph::notepad, 46, 220 },
        { QStringLiteral("files"), Glyph::folder, 36, 200 },
        { QStringLiteral("setup"), Glyph::gear, 210, 40 },
        { QStringLiteral("radio"), Glyph::radio, 164, 190 },
        { QStringLiteral("voicerec"), Glyph::microphone, 330, 150 },
        { QStringLiteral("folder_media"), Glyph::disc, 296, 150 },
        { QStringLiteral("folder_tools"), Glyph::wrench, 96, 160 },
        { QStringLiteral("folder_games"), Glyph::play, 0, 170 },
        { QStringLiteral("email"), Glyph::envelopeOpen, 196, 150 },
        { QStringLiteral("chat"), Glyph::speechBubble, 150, 200 },
        { QStringLiteral("photos"), Glyph::picture, 60, 190 },
        { QStringLiteral("videos"), Glyph::film, 250, 130 },
        { QStringLiteral("weather"), Glyph::sun, 200, 120 },
        { QStringLiteral("maps"), Glyph::mapPin, 110, 190 },
        { QStringLiteral("tasks"), Glyph::check, 140, 170 },
        { QStringLiteral("stopwatch"), Glyph::stopwatch, 16, 180 },
        { QStringLiteral("bluetooth"), Glyph::bluetoothRune, 218, 220 },
        { QStringLiteral("network"), Glyph::signalBars, 176, 150 },
        { QStringLiteral("sounds"), Glyph::bell, 310, 160 },
        { QStringLiteral("security"), Glyph::padlock, 40, 110 },
    };
    return list;
}

// Each size is painted afresh instead of being scaled from the other. At size 40 the tile returns
// an inner square of 25.6 pixels starting at 7.2, and the 100-unit glyph is mapped into that.
QImage tile(const QPainterPath &unitGlyph, const QColor &base, int size)
{
    QImage img = Art::canvas(size, size);
    QPainter p(&img);
    Art::prepare(p);
    const QRectF inner = Art::drawTile(p, QRectF(0, 0, size, size), base);
    const QPainterPath glyph = Glyph::place(unitGlyph, inner);
    // A soft drop shadow under the white pictogram gives the slightly raised look of the time.
    p.save();
    // The offset grows with the tile, 1.4 pixels at size 40 and 2.4 at 80. restore() takes it back
    // before the white glyph is drawn.
    p.translate(0, size / 40.0 + 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Art::withAlpha(Art::darker(base, 120), 140));
    p.drawPath(glyph);
    p.restore();
    QLinearGradient white(inner.topLeft(), inner.bottomLeft());
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(228, 236, 244));
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawPath(glyph);
    return img;
}

// The hue wraps round the colour circle: 352 shifted by 20 gives 372 and so 12. The sum must not
// be negative, because % would keep the sign. Saturation is clamped, so 220 scaled by 1.2 is 264
// and becomes 255.
QColor tileColour(const Entry &e, const Theme &theme)
{
    const int hue = (e.hue + theme.tileHueShift) % 360;
    const int sat = qBound(0, qRound(e.saturation * theme.tileSaturation), 255);
    return QColor::fromHsv(hue, sat, theme.tileValue);
}

void draw(const Theme &theme, const QString &themeDir)
{
    // The stem is the file name, so it must be unique in the table or a later entry overwrites an
    // earlier one.
    for (const Entry &e : entries()) {
        const QColor base = tileColour(e, theme);
        Art::save(tile(e.glyph(), base, 40),
            themeDir + QLatin1Char('/') + e.stem + QLatin1String("_small.png"));
        Art::save(tile(e.glyph(), base, 80),
            themeDir + QLatin1Char('/') + e.stem + QLatin1String("_big.png"));
    }
}

} // namespace AppIcons
