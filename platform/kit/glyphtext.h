#pragma once
// Texts that change every minute or second (clock times, figures) put together from glyph
// pictures. Each glyph of a look (font, colours, outline, line height) is laid out, drawn and
// outlined once and then blitted, so a new time costs a few blits and its width is the sum of
// advances already known; nothing is shaped or measured again. Only simple scripts qualify
// (covers()): anything that needs shaping across characters is drawn as a whole text.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

namespace Ezx::Paint {

struct GlyphLook
{
    QFont font;
    QColor textColor;
    QColor outlineColor;
    bool outline = false;
    // The line box's height; glyphs sit in it as drawText(Qt::AlignVCenter) puts them.
    int height = 0;
};

namespace GlyphText {

// Whether the text can be put together glyph by glyph (no marks, no surrogates, no script
// that joins or reorders its letters).
bool covers(const QString &text);
// The text's advance in the font: the sum of its characters' advances.
int width(const QFont &font, const QString &text);
// Draws the text with its line box's top left at `at`: every outline first, then every glyph
// over them, as an outlined text drawn whole looks.
void draw(QPainter &p, const QPoint &at, const QString &text, const GlyphLook &look);

// How many glyph pictures were drawn so far in this thread (a glyph shown again draws none).
quint64 picturesDrawn();
// Looks and glyphs kept: the least recently used look goes first, and a look keeps at most
// this many glyphs.
constexpr int Looks = 8;
constexpr int GlyphsPerLook = 128;
void clear();

} // namespace GlyphText

} // namespace Ezx::Paint
