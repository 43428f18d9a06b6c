#include "phonepaint.h"

#include "contrast.h"
#include "phonetheme.h"

#include <QCache>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <vector>

namespace Ezx::Paint {

namespace {

QCache<QString, TextPicture> &textCache()
{
    static QCache<QString, TextPicture> cache(TextCacheBytes / 1024);
    return cache;
}

// Numbers go into the key as raw 16-bit halves: building it costs less than formatting them.
void appendNumber(QString &key, quint32 v)
{
    key += QChar(ushort(v & 0xffff));
    key += QChar(ushort(v >> 16));
}

// A screen draws in a few fonts: the last one's key is kept.
QString fontKey(const QFont &font)
{
    thread_local QFont lastFont;
    thread_local QString lastFontKey;
    if (lastFontKey.isNull() || !(font == lastFont)) {
        lastFont = font;
        lastFontKey = font.key();
    }
    return lastFontKey;
}

QString textKey(const TextBlock &b)
{
    QString key = fontKey(b.font);
    key.reserve(key.size() + 16 + b.lines.size() * 40);
    for (const quint32 v : { quint32(b.size.width()), quint32(b.size.height()), quint32(b.flags),
             b.textColor.rgba(), b.outline ? b.outlineColor.rgba() : 0, quint32(b.outline) })
        appendNumber(key, v);
    for (const auto &[rect, text] : b.lines) {
        for (const int v : { rect.x(), rect.y(), rect.width(), rect.height(), int(text.size()) })
            appendNumber(key, quint32(v));
        key += text;
    }
    return key;
}

// A colour's premultiplied components at each coverage 0-255. The last few colours' tables are
// kept: a screen draws its texts in one or two colours.
const std::array<QRgb, 256> &coverageTable(const QColor &color)
{
    struct Table
    {
        QRgb rgba = 0;
        std::array<QRgb, 256> at;
    };
    thread_local std::array<Table, 4> tables;
    thread_local int next = 0;
    thread_local int filled = 0;
    const QRgb rgba = color.rgba();
    for (int i = 0; i < filled; ++i) {
        if (tables[i].rgba == rgba)
            return tables[i].at;
    }
    Table &table = tables[next];
    next = (next + 1) % int(tables.size());
    filled = qMin(filled + 1, int(tables.size()));
    table.rgba = rgba;
    const QRgb c = qPremultiply(rgba);
    for (int a = 0; a < 256; ++a) {
        const auto part = [a](int v) { return (v * a + 127) / 255; };
        table.at[a] = qRgba(part(qRed(c)), part(qGreen(c)), part(qBlue(c)), part(qAlpha(c)));
    }
    return table.at;
}

TextPicture drawTextPicture(const TextBlock &b)
{
    // The text is laid out and drawn once, as coverage; the outline is that coverage spread by
    // one pixel in each of the eight directions and laid under it, as drawing the text eight
    // times in the outline colour and once on top would. The coverage has a border of one
    // empty pixel, so every pixel of the widget has eight neighbours to read.
    // Drawn in the format whose glyph blits are the fast ones; only the area's alpha is kept.
    QImage drawn(b.size + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(0);
    QRect bounds;
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(b.font);
        p.setPen(Qt::black);
        p.setClipRect(QRect(QPoint(1, 1), b.size));
        p.translate(1, 1);
        for (const auto &[rect, text] : b.lines) {
            QRect line;
            p.drawText(rect, b.flags, text, &line);
            bounds |= line;
        }
    }
    // Room for the outline, and for glyphs that reach a little past their layout.
    const int margin = b.outline ? 2 : 1;
    const QRect area
        = bounds.adjusted(-margin, -margin, margin, margin).intersected(QRect(QPoint(), b.size));
    if (area.isEmpty())
        return {};
    // The coverage of the area and of a one-pixel border around it.
    const int w = area.width();
    const int h = area.height();
    const qsizetype stride = w + 2;
    std::vector<uchar> coverage(size_t(stride) * size_t(h + 2));
    for (int r = 0; r < h + 2; ++r) {
        const auto *in
            = reinterpret_cast<const QRgb *>(drawn.constScanLine(area.top() + r)) + area.left();
        uchar *out = coverage.data() + r * stride;
        for (int x = 0; x < w + 2; ++x)
            out[x] = uchar(qAlpha(in[x]));
    }
    // Copies: a second table asked for may take the first one's place.
    const std::array<QRgb, 256> textColor = coverageTable(b.textColor);
    const std::array<QRgb, 256> outlineColor
        = coverageTable(b.outline ? b.outlineColor : QColor(Qt::transparent));
    const uchar *const bits = coverage.data();
    // Row r of the bordered coverage, from the pixel left of the area on.
    const auto rowAt = [&](int r) { return bits + (r + 1) * stride + 1; };
    // The most coverage among each pixel and its left and right neighbours, for the rows from
    // the one above the area to the one below it.
    std::vector<uchar> across;
    if (b.outline) {
        across.resize(size_t(w) * size_t(h + 2));
        for (int r = -1; r <= h; ++r) {
            const uchar *row = rowAt(r);
            uchar *most = across.data() + size_t(r + 1) * size_t(w);
            for (int x = 0; x < w; ++x)
                most[x] = std::max({ row[x - 1], row[x], row[x + 1] });
        }
    }
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *row = rowAt(y);
        const uchar *above = b.outline ? across.data() + size_t(y) * size_t(w) : nullptr;
        const uchar *below = b.outline ? across.data() + size_t(y + 2) * size_t(w) : nullptr;
        for (int x = 0; x < w; ++x) {
            const QRgb top = textColor[row[x]];
            // The outline under a pixel is the most its eight neighbours are covered.
            const int outline
                = b.outline ? std::max({ above[x], below[x], row[x - 1], row[x + 1] }) : 0;
            // Premultiplied text over the outline: the sum never carries from one channel to
            // the next, since the outline gets only what the text leaves.
            out[x] = top + outlineColor[outline * (255 - qAlpha(top)) / 255];
        }
    }
    return { QPixmap::fromImage(std::move(picture)), area.topLeft() };
}

} // namespace

TextPicture textPicture(const TextBlock &block)
{
    if (block.size.isEmpty() || block.lines.isEmpty())
        return {};
    const QString key = textKey(block);
    if (const TextPicture *cached = textCache().object(key))
        return *cached;
    TextPicture picture = drawTextPicture(block);
    const qint64 bytes = qint64(picture.pixmap.width()) * picture.pixmap.height() * 4;
    textCache().insert(key, new TextPicture(picture), int(qMax<qint64>(1, bytes / 1024)));
    return picture;
}

void clearTextCache()
{
    textCache().clear();
}

namespace {

// Widths by font key and text; emptied whole when full, since a screen measures few texts.
QHash<QString, int> &widthCache()
{
    thread_local QHash<QString, int> cache;
    return cache;
}

constexpr qsizetype MaxWidths = 2048;

} // namespace

TextMetrics::TextMetrics(const QFont &font)
    : m_font(font)
    , m_fontKey(fontKey(font))
{
}

int TextMetrics::horizontalAdvance(const QString &text) const
{
    QString key = m_fontKey;
    key += QChar(0);
    key += text;
    QHash<QString, int> &cache = widthCache();
    const auto known = cache.constFind(key);
    if (known != cache.constEnd())
        return *known;
    if (cache.size() >= MaxWidths)
        cache.clear();
    const int width = QFontMetrics(m_font).horizontalAdvance(text);
    cache.insert(key, width);
    return width;
}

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

void bar(QPainter &p, const QRect &rect, const QColor &base, const QColor &text)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0.0, shadeUnder(base, base.lighter(150), text));
    g.setColorAt(0.45, shadeUnder(base, base.lighter(112), text));
    g.setColorAt(0.55, base);
    g.setColorAt(1.0, shadeUnder(base, base.darker(135), text));
    p.fillRect(rect, g);
}

FittedText fitText(const QString &text, int width, int size, int minSize, bool bold)
{
    for (int px = size; px > minSize; --px) {
        const QFont font = PhoneTheme::font(px, bold);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return { font, text };
    }
    const QFont smallest = PhoneTheme::font(qMin(size, minSize), bold);
    return { smallest, QFontMetrics(smallest).elidedText(text, Qt::ElideRight, width) };
}

void highlight(QPainter &p, const QRect &rect, const QColor &base, const QColor &text)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0.0, shadeUnder(base, base.lighter(135), text));
    g.setColorAt(1.0, shadeUnder(base, base.darker(115), text));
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
        // A dot as light as the white fill would read as unmarked.
        p.setPen(Qt::NoPen);
        p.setBrush(dot.lightness() > 200 ? QColor(0x20, 0x20, 0x20) : dot);
        p.drawEllipse(box.adjusted(d * 0.25, d * 0.25, -d * 0.25, -d * 0.25));
    }
    p.restore();
}

void airplane(QPainter &p, const QRect &rect, const QColor &color)
{
    // Drawn on a 12 x 12 grid, centred in the rect at its height.
    const qreal unit = rect.height() / 12.0;
    const QPointF o(rect.x() + (rect.width() - rect.height()) / 2.0, rect.y());
    const auto at = [&](qreal x, qreal y) { return o + QPointF(x * unit, y * unit); };
    QPainterPath plane;
    plane.moveTo(at(6, 0));
    plane.cubicTo(at(6.9, 0), at(6.9, 1.5), at(6.9, 3.5));
    plane.lineTo(at(12, 6.5)); // right wing
    plane.lineTo(at(12, 7.8));
    plane.lineTo(at(6.9, 6.3));
    plane.lineTo(at(6.8, 9.6));
    plane.lineTo(at(8.6, 11)); // tail
    plane.lineTo(at(8.6, 12));
    plane.lineTo(at(6, 11.2));
    plane.lineTo(at(3.4, 12));
    plane.lineTo(at(3.4, 11));
    plane.lineTo(at(5.2, 9.6));
    plane.lineTo(at(5.1, 6.3));
    plane.lineTo(at(0, 7.8)); // left wing
    plane.lineTo(at(0, 6.5));
    plane.lineTo(at(5.1, 3.5));
    plane.cubicTo(at(5.1, 1.5), at(5.1, 0), at(6, 0));
    plane.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(plane, color);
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
