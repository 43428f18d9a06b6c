#pragma once
// Watches QCop messages on the session bus without listening on their channels: a plain D-Bus
// signal match, no bus name, so QCopChannel::isRegistered() is the same with or without it.

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QDBusMessage;

namespace Sim {

class BusMonitor : public QObject
{
    Q_OBJECT
public:
    explicit BusMonitor(QObject *parent = nullptr);

    // Starts watching the channels, or every channel when the list is empty. False when the
    // session bus cannot be reached.
    bool watch(const QStringList &channels);

Q_SIGNALS:
    // sender: the unique bus name of the connection that sent it.
    void message(const QString &channel, const QByteArray &message, const QByteArray &data,
        const QString &sender);

private Q_SLOTS:
    void busMessage(const QDBusMessage &message);

private:
    QSet<QString> m_channels;
};

} // namespace Sim
