#pragma once
// Pixel by pixel comparison of an expected and an actual picture, and the difference image that
// shows where they differ: the actual picture faded to grey with every changed pixel in one
// marking colour that a faded pixel never has.

#include <QImage>
#include <QRect>
#include <QRgb>

namespace Sim {

inline constexpr QRgb ChangedMark = qRgb(255, 0, 255);

struct Comparison
{
    qint64 changed = 0; // pixels that differ; where the sizes differ, those outside the other
    QImage difference; // as large as the larger of the two, opaque
};

// An exact comparison of the colours (alpha included) of two pictures of any format.
Comparison compare(const QImage &expected, const QImage &actual);

// How much two pictures differ inside area, which both must hold: the mean over its pixels of
// the red, green and blue distances added up (0 to 765).
int meanDistance(const QImage &a, const QImage &b, const QRect &area);

} // namespace Sim
