/*
 * Measures how two pictures differ, in two independent ways. compare() walks the smallest
 * rectangle that covers both, counts the pixels that are not identical and paints the difference
 * image as it goes; meanDistance() averages the colour distance over one area.
 */
#include "imagecompare.h"

#include <QColor>

#include <algorithm>

namespace Sim {

namespace {

// A pixel of the picture, pale enough that the marks stand out, and always grey.
QRgb faded(QRgb pixel)
{
    // Squeezes 0..255 into 160..255: black gives 160, white 160 + 255 * 95 / 255 = 255.
    const int grey = 160 + qGray(pixel) * 95 / 255;
    return qRgb(grey, grey, grey);
}

} // namespace

Comparison compare(const QImage &expected, const QImage &actual)
{
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    const int width = std::max(a.width(), b.width());
    const int height = std::max(a.height(), b.height());
    Comparison result;
    result.difference = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // A null row stands for a y below that picture's last line, so each pixel there counts as
        // changed.
        const QRgb *rowA
            = y < a.height() ? reinterpret_cast<const QRgb *>(a.constScanLine(y)) : nullptr;
        const QRgb *rowB
            = y < b.height() ? reinterpret_cast<const QRgb *>(b.constScanLine(y)) : nullptr;
        auto *out = reinterpret_cast<QRgb *>(result.difference.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool inA = rowA && x < a.width();
            const bool inB = rowB && x < b.width();
            if (inA && inB && rowA[x] == rowB[x]) {
                out[x] = faded(rowB[x]);
            } else {
                out[x] = ChangedMark;
                ++result.changed;
            }
        }
    }
    return result;
}

int meanDistance(const QImage &a, const QImage &b, const QRect &area)
{
    // An empty area would divide by zero below.
    if (area.isEmpty())
        return 0;
    qint64 sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green())
                + qAbs(p.blue() - q.blue());
        }
    }
    // Whole-number division drops the fraction: two pixels at distances 765 and 0 give 382.
    return int(sum / (qint64(area.width()) * area.height()));
}

} // namespace Sim
