#pragma once
// Drawing helpers the kit's widgets share, so that bars, marks and outlined text look the same
// on every screen.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace Ezx::Paint {

// Text with a one-pixel outline around every glyph (outline off: plain text).
void outlinedText(QPainter &p, const QRect &rect, int flags, const QString &text,
    const QColor &textColor, const QColor &outlineColor, bool outline);

// Lines of outlined text in a widget of a given size, each in its own rectangle.
struct TextBlock
{
    QSize size;
    QFont font;
    int flags = 0;
    QList<QPair<QRect, QString>> lines;
    QColor textColor;
    QColor outlineColor;
    bool outline = false;
};

// A TextBlock as a picture: the part of the widget its glyphs cover, and where that part goes.
struct TextPicture
{
    QPixmap pixmap;
    QPoint at;
};

// The picture of a block, drawn once and then taken from a cache shared by every widget, so a
// repaint of unchanged text only blits it. It looks as outlinedText() of each line does.
TextPicture textPicture(const TextBlock &block);
// The cache holds up to this many bytes of pictures; the least recently used go first.
constexpr int TextCacheBytes = 1024 * 1024;
// Empties the cache (a reference render draws every text again).
void clearTextCache();

// Text widths in one font. Each text is measured once and then taken from a cache shared by
// every widget: a label measures the same text for its size, its lines and its picture.
class TextMetrics
{
public:
    explicit TextMetrics(const QFont &font);
    int horizontalAdvance(const QString &text) const;

private:
    QFont m_font;
    QString m_fontKey;
};

// A title in the room it has: the font shrinks from `size` to `minSize` pixels before the text
// is cut with an ellipsis.
struct FittedText
{
    QFont font;
    QString text;
};
FittedText fitText(const QString &text, int width, int size, int minSize, bool bold);

// A glossy bar in the given colour: lighter at the top, darker at the bottom, but never so far
// from the base that the text drawn on it (which reads on the base) stops reading.
void bar(QPainter &p, const QRect &rect, const QColor &base, const QColor &text);

// A list row's highlight: a rounded bar in the highlight colour, shaded as bar() is.
void highlight(QPainter &p, const QRect &rect, const QColor &base, const QColor &text);

// A radio mark: a white disc with a ring, and a dot when checked (never as light as the disc).
void radio(QPainter &p, const QRect &rect, bool checked, const QColor &ring, const QColor &dot);

// Status symbols of the header.
void signalBars(QPainter &p, const QRect &rect, int bars, const QColor &color);
void battery(QPainter &p, const QRect &rect, int level, const QColor &color);
// The airplane-mode mark: a small aeroplane seen from above, nose up.
void airplane(QPainter &p, const QRect &rect, const QColor &color);

} // namespace Ezx::Paint
