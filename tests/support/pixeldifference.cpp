/*
 * Scans two pictures row by row, so the result is the topmost differing pixel, and the leftmost
 * within that row.
 */
#include "pixeldifference.h"

namespace TestSupport {

QPoint firstDifference(QImage a, QImage b)
{
    // Two null pictures count as different too.
    if (a.size() != b.size() || a.isNull())
        return QPoint(0, 0);
    a = a.convertToFormat(QImage::Format_ARGB32);
    b = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

} // namespace TestSupport
