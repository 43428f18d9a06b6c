#pragma once
// The kernel's memory figures as the desktop reads them: lines taken by position, each cut down
// to its number.

#include <QString>

namespace MemInfo {

// The number of a "Name:   1234 kB" line: its last ten characters, less the last space and the
// two characters after it, less leading spaces. Anything that is not a number gives 0, so a
// value of more than seven digits keeps only its last seven.
int lineValue(const QString &line);

struct Figures
{
    qint64 memory = 0; // 2nd line + 4th line (free memory counting the cache)
    int swap = 0; // 13th line
};

// Figures of a meminfo file (a host path); a missing file or missing lines give 0.
Figures read(const QString &hostPath);

} // namespace MemInfo
