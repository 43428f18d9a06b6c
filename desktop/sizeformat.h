#pragma once
// The display text of a kilobyte count on the system-information lines.

#include <QString>

// n below 1024 as "n b"; below 1048576 as n / 1024 with " Mb"; else n / 1048576 with " Gb".
// The fraction is the six-digit general form cut (not rounded) to two digits after the point.
// Text that is not a number counts as 0.
QString FormatSize(const QString &text);
