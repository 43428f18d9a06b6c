#pragma once
// The pictures of the program directory (data/): the transparent placeholder, the analog
// hands of the standard clock, and the shortcut bar bases of the standard layout.

#include <QColor>
#include <QImage>
#include <QString>

namespace ProgramArt {

void draw(const QString &dataDir);

// A clock hand pointing at 12 on a square canvas whose centre is the pivot, so the picture
// can be rotated about its centre. length and tail are fractions of half the edge.
QImage hand(
    int size, qreal length, qreal tail, qreal width, const QColor &colour, const QColor &rim);

// A glass strip for the shortcut bar: horizontal for a bar at the top or bottom, vertical for
// one at a side; the highlight runs along the edge that faces the screen's middle.
QImage barBase(int width, int height, Qt::Edge screenEdge, const QColor &tint);

} // namespace ProgramArt
