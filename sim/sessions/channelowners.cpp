/*
 * Keeps a table from QCop bus name to the unique name of its owner. start() must run first: it
 * subscribes to changes and fills the table from the daemon's list, after which nameOwnerChanged()
 * edits it one name at a time. ownerOf() and channels() answer from the table alone, without a
 * call to the bus.
 */
#include "channelowners.h"

#include "busname.h"

#include "busname.h"
#include "wirenames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace Sim {

namespace {

bool isQCopName(const QString &name)
{
    return name.startsWith(QLatin1String(Ezx::Wire::QCopBusNamePrefix));
}

} // namespace

ChannelOwners::ChannelOwners(QObject *parent)
    : QObject(parent)
{
}

bool ChannelOwners::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (!bus.connect(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("NameOwnerChanged"), this,
            SLOT(nameOwnerChanged(QString, QString, QString))))
        return false;
    // Subscribed first: a name taken meanwhile shows in the list or as a change, or both.
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString &name : names) {
        if (!isQCopName(name))
            continue;
        const QString owner = bus.interface()->serviceOwner(name).value();
        // A name released since the list was made has no owner: the reply is an error and its
        // value() is empty.
        if (!owner.isEmpty())
            m_owners.insert(name, owner);
    }
    return true;
}

QString ChannelOwners::ownerOf(const QString &channel) const
{
    return m_owners.value(Ezx::qcopBusName(channel));
}

QHash<QString, QString> ChannelOwners::channels() const
{
    QHash<QString, QString> byChannel;
    for (auto it = m_owners.cbegin(); it != m_owners.cend(); ++it) {
        const QString channel = Ezx::channelOfBusName(it.key());
        if (!channel.isNull())
            byChannel.insert(channel, it.value());
    }
    return byChannel;
}

void ChannelOwners::nameOwnerChanged(
    const QString &name, const QString &oldOwner, const QString &newOwner)
{
    Q_UNUSED(oldOwner)
    if (!isQCopName(name))
        return;
    // The new owner is empty when the name was given up and nobody was queued for it.
    if (newOwner.isEmpty())
        m_owners.remove(name);
    else
        m_owners.insert(name, newOwner);
    // Sent once the table is updated, so a slot that calls ownerOf() gets the new owner. start()
    // fills the table without this signal.
    Q_EMIT changed();
}

} // namespace Sim
