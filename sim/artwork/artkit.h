#pragma once
// Shared drawing tools of the artwork generator: transparent canvases, fonts, the glossy
// tile of the application icons, and saving into the source tree.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace Art {

// A fully transparent ARGB canvas.
QImage canvas(int width, int height);

// Saves a picture (PNG or JPEG by the suffix), creating the folders on the way. A failure is
// fatal: the generator must not leave a half-written tree behind silently.
void save(const QImage &image, const QString &path);

// Number of pictures saved so far (the generator reports it).
int savedCount();

// A painter set up for smooth, anti-aliased drawing.
void prepare(QPainter &p);

// DejaVu Sans at a pixel size.
QFont font(qreal pixelSize, bool bold = false, bool condensed = false);

// Colour helpers.
QColor lighter(const QColor &c, int percent);
QColor darker(const QColor &c, int percent);
QColor withAlpha(QColor c, int alpha);

// The application tile: a rounded square with a vertical gradient in the given hue, a thin
// darker rim and a soft gloss over its upper half. Returns the inner rectangle for the glyph.
QRectF drawTile(QPainter &p, const QRectF &r, const QColor &base);

// A path filled with a colour and a slightly darker one-pixel-ish outline, so a glyph stays
// readable on any background.
void fillOutlined(QPainter &p, const QPainterPath &path, const QBrush &fill, const QColor &outline,
    qreal outlineWidth);

// Text with a dark halo, as the clock digits and calendar words are drawn.
void drawHaloText(QPainter &p, const QRectF &r, const QString &text, const QFont &f,
    const QColor &colour, const QColor &halo, qreal haloWidth,
    Qt::Alignment align = Qt::AlignCenter);

} // namespace Art
