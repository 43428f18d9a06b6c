/*
 * Helpers for drawing images in memory and writing them to disk. A picture starts with canvas(),
 * its painter is set up by prepare(), and save() creates the folder, writes the file and counts
 * it, or ends the program on failure. drawHaloText() turns text into a path and leaves the
 * painting to fillOutlined(). The drawing helpers change the painter's pen and brush without
 * restoring them.
 */
#include "artkit.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

#include <cstdio>
#include <cstdlib>

namespace {

int saved = 0;

} // namespace

namespace Art {

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before anyone paints on it.
    image.fill(Qt::transparent);
    return image;
}

void save(const QImage &image, const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        std::fprintf(stderr, "ezxartwork: cannot create %s\n", qPrintable(info.absolutePath()));
        std::exit(1);
    }
    const bool jpeg = info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
    // JPEG has no alpha: flatten onto black first so the encoder gets defined colours.
    const QImage out = jpeg ? image.convertToFormat(QImage::Format_RGB32)
                            : image.convertToFormat(QImage::Format_ARGB32);
    // Quality 90 for JPEG; -1 asks Qt for the format's default.
    if (!out.save(path, nullptr, jpeg ? 90 : -1)) {
        std::fprintf(stderr, "ezxartwork: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    ++saved;
}

int savedCount()
{
    return saved;
}

void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

QFont font(qreal pixelSize, bool bold, bool condensed)
{
    QFont f(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    // Qt needs a pixel size above 0, so 0.3 becomes 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QColor lighter(const QColor &c, int percent)
{
    // QColor takes a factor in percent: 45 becomes 145, or 1.45 times as bright.
    return c.lighter(100 + percent);
}

QColor darker(const QColor &c, int percent)
{
    // Here the factor divides: 35 becomes 135, so the brightness is divided by 1.35.
    return c.darker(100 + percent);
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QRectF drawTile(QPainter &p, const QRectF &r, const QColor &base)
{
    const qreal radius = r.width() * 0.22;
    // A pen straddles its path, so the half-pixel inset keeps a one-pixel border inside r.
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, lighter(base, 45));
    fill.setColorAt(0.55, base);
    fill.setColorAt(1.0, darker(base, 35));
    p.setPen(QPen(darker(base, 90), qMax(1.0, r.width() / 40.0)));
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);

    // Gloss: a pale band over the upper half, clipped to the tile.
    QPainterPath tile;
    tile.addRoundedRect(body.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    QPainterPath gloss;
    // The ellipse starts 0.62 heights above the tile and is 1.1 high, so it ends 0.48 below the
    // top edge. Being wider than the tile, it shows only a shallow curve.
    gloss.addEllipse(QRectF(body.left() - body.width() * 0.3, body.top() - body.height() * 0.62,
        body.width() * 1.6, body.height() * 1.1));
    QLinearGradient shine(body.topLeft(), QPointF(body.left(), body.center().y()));
    shine.setColorAt(0.0, QColor(255, 255, 255, 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(tile.intersected(gloss));

    // The returned area is for the pictogram: a tile 40 wide loses 7.2 on each side, leaving 25.6.
    const qreal m = r.width() * 0.18;
    return r.adjusted(m, m, -m, -m);
}

void fillOutlined(QPainter &p, const QPainterPath &path, const QBrush &fill, const QColor &outline,
    qreal outlineWidth)
{
    if (outlineWidth > 0) {
        QPainterPathStroker stroker;
        // Half of a stroke falls inside the path, so the width is doubled to leave outlineWidth
        // outside; the fill painted last covers the inner half.
        stroker.setWidth(outlineWidth * 2);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        p.setPen(Qt::NoPen);
        p.setBrush(outline);
        p.drawPath(stroker.createStroke(path).united(path));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void drawHaloText(QPainter &p, const QRectF &r, const QString &text, const QFont &f,
    const QColor &colour, const QColor &halo, qreal haloWidth, Qt::Alignment align)
{
    // Lay the text out as a path so the halo follows the glyph shapes exactly.
    const QFontMetricsF fm(f);
    const QRectF bounds = fm.tightBoundingRect(text);
    qreal x = r.left() - bounds.left();
    if (align & Qt::AlignHCenter)
        x = r.center().x() - bounds.width() / 2 - bounds.left();
    else if (align & Qt::AlignRight)
        x = r.right() - bounds.right();
    // The result is the baseline, and bounds.top() is negative above it: with centre 20, height 10
    // and top -10, y is 25.
    const qreal y = r.center().y() - bounds.height() / 2 - bounds.top();
    QPainterPath path;
    path.addText(QPointF(x, y), f, text);
    fillOutlined(p, path, colour, halo, haloWidth);
}

} // namespace Art
