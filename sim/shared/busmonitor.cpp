#include "busmonitor.h"

#include "wirenames.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace Sim {

BusMonitor::BusMonitor(QObject *parent)
    : QObject(parent)
{
}

bool BusMonitor::watch(const QStringList &channels)
{
    m_channels = QSet<QString>(channels.cbegin(), channels.cend());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // One rule for every QCop message, filtered here: QtDBus would put the channel into its
    // match rule unquoted.
    if (!bus.connect(QString(), QLatin1String(Ezx::Wire::QCopPath),
            QLatin1String(Ezx::Wire::QCopInterface), QLatin1String(Ezx::Wire::QCopMember), this,
            SLOT(busMessage(QDBusMessage))))
        return false;
    // A round trip: the daemon has the rule once it answers, so nothing sent later is missed.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
        QDBus::Block);
    return true;
}

void BusMonitor::busMessage(const QDBusMessage &msg)
{
    if (msg.signature() != QLatin1String("ssay"))
        return;
    const QVariantList args = msg.arguments();
    const QString channel = args.at(0).toString();
    if (!m_channels.isEmpty() && !m_channels.contains(channel))
        return;
    // Pictures a tool asked for are the tool's: no part of what the phone said.
    if (channel.startsWith(QLatin1String(Ezx::Wire::ScreenReplyChannelPrefix)))
        return;
    Q_EMIT message(
        channel, args.at(1).toString().toUtf8(), args.at(2).toByteArray(), msg.service());
}

} // namespace Sim
