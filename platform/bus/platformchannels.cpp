/*
 * Builds applications' channel names and finds the ones in use by decoding the names registered on
 * the session bus.
 */
#include "platformchannels.h"

#include "busname.h"

#include "wirenames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace Ezx {

QString platformChannelOf(const QString &appName)
{
    return QLatin1String(Wire::PlatformChannelPrefix) + appName;
}

QStringList listeningPlatformChannels()
{
    QStringList channels;
    QDBusConnectionInterface *daemon = QDBusConnection::sessionBus().interface();
    if (!daemon)
        return channels;
    // A failed call gives an empty list, and so an empty result.
    const QStringList names = daemon->registeredServiceNames().value();
    for (const QString &name : names) {
        const QString channel = channelOfBusName(name);
        // Unique names such as ":1.5" and hashed names decode to a null string, which fails the
        // prefix test.
        if (channel.startsWith(QLatin1String(Wire::PlatformChannelPrefix))
            && channel != QLatin1String(Wire::PlatformServerChannel))
            channels << channel;
    }
    channels.sort();
    channels.removeDuplicates();
    return channels;
}

} // namespace Ezx
