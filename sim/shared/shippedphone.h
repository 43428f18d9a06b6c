#pragma once
// The demo phone that comes with the programs: share/sorbenix/phone of an installation (the
// program directory is lib/sorbenix beside it), or the source tree's sim/root for a build.

#include <QString>

namespace Sim {

// The demo phone for the programs in programDir. It may not exist: a build moved away from
// its sources has none.
QString shippedDemoPhone(const QString &programDir);

} // namespace Sim
