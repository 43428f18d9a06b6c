#pragma once
// Drawing helpers the kit's widgets share, so that bars, marks and outlined text look the same
// on every screen.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace Ezx::Paint {

// Text with a one-pixel outline around every glyph (outline off: plain text).
void outlinedText(QPainter &p, const QRect &rect, int flags, const QString &text,
                  const QColor &textColor, const QColor &outlineColor, bool outline);

// A glossy bar in the given colour: lighter at the top, darker at the bottom.
void bar(QPainter &p, const QRect &rect, const QColor &base);

// A list row's highlight: a rounded bar in the highlight colour.
void highlight(QPainter &p, const QRect &rect, const QColor &base);

// A radio mark, filled when checked.
void radio(QPainter &p, const QRect &rect, bool checked, const QColor &ring, const QColor &dot);

// Status symbols of the header.
void signalBars(QPainter &p, const QRect &rect, int bars, const QColor &color);
void battery(QPainter &p, const QRect &rect, int level, const QColor &color);

} // namespace Ezx::Paint
