#pragma once
// The way back from a QCop bus name (Ezx::qcopBusName) to its channel, so that the simulator
// can list the channels somebody listens on.

#include <QString>

namespace Sim {

// The channel of an "ezx.QCop.c..." name, or a null string for any other name (hashed
// "ezx.QCop.h..." names included: their channel cannot be recovered).
QString channelOfBusName(const QString &busName);

} // namespace Sim
