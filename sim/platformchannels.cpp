/*
 * Maps application names to platform channels, and finds the channels in use by translating the
 * service names registered on the session bus back into channel names.
 */
#include "platformchannels.h"

#include "busnames.h"

#include "wirenames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace Sim {

QString platformChannelOf(const QString &appName)
{
    return QLatin1String(Ezx::Wire::PlatformChannelPrefix) + appName;
}

QStringList listeningPlatformChannels()
{
    QStringList channels;
    QDBusConnectionInterface *daemon = QDBusConnection::sessionBus().interface();
    // Without a bus connection there is no interface object, and the result is simply empty.
    if (!daemon)
        return channels;
    const QStringList names = daemon->registeredServiceNames().value();
    for (const QString &name : names) {
        const QString channel = channelOfBusName(name);
        if (channel.startsWith(QLatin1String(Ezx::Wire::PlatformChannelPrefix))
            && channel != QLatin1String(Ezx::Wire::PlatformServerChannel))
            channels << channel;
    }
    channels.sort();
    channels.removeDuplicates();
    return channels;
}

} // namespace Sim
