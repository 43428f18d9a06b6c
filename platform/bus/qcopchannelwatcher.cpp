/*
 * Caches whether a channel's bus name has an owner. The constructor subscribes to owner changes
 * first and then asks for the current state without blocking; both paths end in setRegistered(),
 * which signals real changes only.
 */
#include "qcopchannelwatcher.h"

#include "busname.h"
#include "qcopbus.h"
#include "qcopchannel.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

QCopChannelWatcher::QCopChannelWatcher(const QString &channel, QObject *parent)
    : QObject(parent)
    , m_channel(channel)
{
    Ezx::QCopBus *bus = Ezx::QCopBus::instance();
    // m_watcher stays null here, which tells isRegistered() to ask QCopChannel on every call.
    if (!bus->isConnected())
        return;
    const QString name = Ezx::qcopBusName(channel);
    QDBusConnection connection = bus->connection();
    m_watcher = new QDBusServiceWatcher(name, connection,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    // When the name passes straight from one owner to the next, neither signal comes and the flag
    // stays true.
    connect(
        m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { setRegistered(true); });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
        [this] { setRegistered(false); });
    // The daemon answers after it has added the watcher's rule: a change after the answer comes
    // as a signal after it, and one before is in the answer.
    const QDBusPendingCall call
        = connection.interface()->asyncCall(QStringLiteral("NameHasOwner"), name);
    auto *pending = new QDBusPendingCallWatcher(call, this);
    connect(
        pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
            const QDBusPendingReply<bool> reply = *answer;
            // On an error the flag keeps its last value.
            if (!reply.isError())
                setRegistered(reply.value());
            answer->deleteLater();
        });
}

bool QCopChannelWatcher::isRegistered() const
{
    // Until the daemon's first answer or signal is handled, this is false even if a receiver
    // exists.
    return m_watcher ? m_registered : QCopChannel::isRegistered(m_channel);
}

void QCopChannelWatcher::setRegistered(bool registered)
{
    // The flag starts as false, so a first answer of false emits nothing.
    if (registered == m_registered)
        return;
    m_registered = registered;
    Q_EMIT registeredChanged(registered);
}
