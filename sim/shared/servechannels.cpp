/*
 * Builds the channel names from the wire constants on each call, the last by joining the
 * application prefix and PhoneAppId in decimal.
 */
#include "servechannels.h"

#include "wirenames.h"

namespace Sim {

QStringList serveChannels()
{
    return {
        QLatin1String(Ezx::Wire::HardKeyChannel),
        QLatin1String(Ezx::Wire::NotificationChannel),
        QLatin1String(Ezx::Wire::SystemChannel),
        QLatin1String(Ezx::Wire::LauncherChannel),
        QLatin1String(Ezx::Wire::PlatformServerChannel),
        QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + QString::number(PhoneAppId),
    };
}

} // namespace Sim
