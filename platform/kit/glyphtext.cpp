#include "glyphtext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <array>
#include <list>
#include <vector>

namespace Ezx::Paint::GlyphText {

namespace {

// One glyph of a look: its outline and its text as pictures placed from the line box's left.
struct Glyph
{
    QPixmap outline;
    QPixmap text;
    QPoint at;
};

struct Face
{
    GlyphLook look;
    QHash<char16_t, Glyph> glyphs;
};

// Advances as the layout has them, in fractions of a pixel: a text drawn whole places each
// glyph at the rounded sum of the advances before it.
struct Advances
{
    QFont font;
    QFontMetricsF metrics { font };
    QHash<char16_t, qreal> widths;
};

struct Store
{
    std::list<Face> faces; // most recently used first
    std::list<Advances> advances;
    quint64 drawn = 0;
};

Store &store()
{
    thread_local Store s;
    return s;
}

bool sameLook(const GlyphLook &a, const GlyphLook &b)
{
    return a.height == b.height && a.outline == b.outline && a.textColor == b.textColor
        && (!a.outline || a.outlineColor == b.outlineColor) && a.font == b.font;
}

// Moves the entry that matches to the front, or makes a new one there, dropping the oldest.
template<typename T, typename Match> T &front(std::list<T> &list, Match match, T fresh)
{
    const auto found = std::find_if(list.begin(), list.end(), match);
    if (found != list.end()) {
        list.splice(list.begin(), list, found);
        return list.front();
    }
    if (int(list.size()) >= Looks)
        list.pop_back();
    list.push_front(std::move(fresh));
    return list.front();
}

qreal advance(Advances &a, char16_t c)
{
    const auto known = a.widths.constFind(c);
    if (known != a.widths.constEnd())
        return *known;
    const qreal w = a.metrics.horizontalAdvance(QChar(c));
    if (a.widths.size() < GlyphsPerLook)
        a.widths.insert(c, w);
    return w;
}

Advances &advancesOf(const QFont &font)
{
    return front(
        store().advances, [&font](const Advances &a) { return a.font == font; },
        Advances { font, QFontMetricsF(font), {} });
}

// A colour premultiplied at each coverage 0-255.
std::array<QRgb, 256> coverageTable(QRgb color)
{
    std::array<QRgb, 256> table;
    const QRgb c = qPremultiply(color);
    for (int a = 0; a < 256; ++a) {
        const auto part = [a](int v) { return (v * a + 127) / 255; };
        table[size_t(a)] = qRgba(part(qRed(c)), part(qGreen(c)), part(qBlue(c)), part(qAlpha(c)));
    }
    return table;
}

// The glyph drawn alone in its line box, as coverage; the outline is that coverage spread by
// one pixel in each of the eight directions, under the text, as the whole-text pictures do it.
Glyph drawGlyph(const GlyphLook &look, char16_t c, int width)
{
    ++store().drawn;
    // Room for glyphs that reach past their advance, and for the outline.
    const int pad = 2 + look.height / 3;
    const QSize size(width + 2 * pad, look.height + 2 * pad);
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(0);
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(look.font);
        p.setPen(Qt::black);
        p.drawText(QRect(pad, pad, width, look.height),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
            QString(QChar(c)));
    }
    // The coverage with an empty border of one pixel, so that every pixel has eight neighbours.
    const int w = size.width();
    const int h = size.height();
    const int stride = w + 2;
    std::vector<uchar> coverage(size_t(stride) * size_t(h + 2), 0);
    QRect ink;
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        uchar *out = coverage.data() + size_t(y + 1) * size_t(stride) + 1;
        for (int x = 0; x < w; ++x) {
            out[x] = uchar(qAlpha(in[x]));
            if (out[x])
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return {};
    const QRect area = (look.outline ? ink.adjusted(-1, -1, 1, 1) : ink) & QRect(QPoint(), size);
    const std::array<QRgb, 256> textColor = coverageTable(look.textColor.rgba());
    const std::array<QRgb, 256> outlineColor = coverageTable(look.outlineColor.rgba());
    QImage text(area.size(), QImage::Format_ARGB32_Premultiplied);
    QImage outline(area.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < area.height(); ++y) {
        const uchar *row
            = coverage.data() + size_t(area.top() + y + 1) * size_t(stride) + 1 + area.left();
        const uchar *above = row - stride;
        const uchar *below = row + stride;
        auto *textRow = reinterpret_cast<QRgb *>(text.scanLine(y));
        auto *outlineRow = reinterpret_cast<QRgb *>(outline.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            textRow[x] = textColor[row[x]];
            if (look.outline) {
                const int around = std::max({ above[x - 1], above[x], above[x + 1], row[x - 1],
                    row[x + 1], below[x - 1], below[x], below[x + 1] });
                outlineRow[x] = outlineColor[size_t(around)];
            }
        }
    }
    Glyph glyph;
    glyph.at = area.topLeft() - QPoint(pad, pad);
    glyph.text = QPixmap::fromImage(std::move(text));
    if (look.outline)
        glyph.outline = QPixmap::fromImage(std::move(outline));
    return glyph;
}

} // namespace

bool covers(const QString &text)
{
    for (const QChar c : text) {
        // Latin, its supplements and extensions: letters that neither join nor reorder.
        if (c.unicode() >= 0x250 || c.isMark() || c.isSurrogate()
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

int width(const QFont &font, const QString &text)
{
    Advances &a = advancesOf(font);
    qreal sum = 0;
    for (const QChar c : text)
        sum += advance(a, c.unicode());
    return qRound(sum);
}

void draw(QPainter &p, const QPoint &at, const QString &text, const GlyphLook &look)
{
    if (text.isEmpty() || look.height <= 0)
        return;
    Face &face = front(
        store().faces, [&look](const Face &f) { return sameLook(f.look, look); },
        Face { look, {} });
    Advances &advances = advancesOf(look.font);
    // Each glyph at the whole pixel nearest to where a text drawn whole puts it.
    struct Placed
    {
        char16_t c;
        int x;
        const Glyph *glyph;
    };
    QVarLengthArray<Placed, 16> placed;
    qreal x = 0;
    int missing = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        placed.append({ u, at.x() + qRound(x), nullptr });
        missing += face.glyphs.contains(u) ? 0 : 1;
        x += advance(advances, u);
    }
    // Glyphs not drawn yet are drawn first, so that the table stays put while it is blitted.
    if (missing > 0 && face.glyphs.size() + missing > GlyphsPerLook)
        face.glyphs.clear();
    for (const Placed &g : placed) {
        if (!face.glyphs.contains(g.c))
            face.glyphs.insert(g.c, drawGlyph(look, g.c, qCeil(advance(advances, g.c)) + 1));
    }
    for (Placed &g : placed)
        g.glyph = &*face.glyphs.constFind(g.c);
    if (look.outline) {
        for (const Placed &g : placed) {
            if (!g.glyph->outline.isNull())
                p.drawPixmap(QPoint(g.x, at.y()) + g.glyph->at, g.glyph->outline);
        }
    }
    for (const Placed &g : placed) {
        if (!g.glyph->text.isNull())
            p.drawPixmap(QPoint(g.x, at.y()) + g.glyph->at, g.glyph->text);
    }
}

quint64 picturesDrawn()
{
    return store().drawn;
}

void clear()
{
    store().faces.clear();
    store().advances.clear();
}

} // namespace Ezx::Paint::GlyphText
