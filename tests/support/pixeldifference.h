#pragma once
// Pixels compared in the test itself, not by the picture comparison under test.

#include <QImage>
#include <QPoint>

namespace TestSupport {

// The first pixel where two pictures differ, in their colours as read; (-1, -1) when none does,
// (0, 0) when their sizes differ or the first is null.
QPoint firstDifference(QImage a, QImage b);

} // namespace TestSupport
