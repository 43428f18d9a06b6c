#pragma once
// Who holds the bus name of each QCop channel: the process that listened on it first (others
// queue behind it). Kept up to date from the bus daemon's NameOwnerChanged signals, on the same
// connection as a BusMonitor, so that a change of owner and the messages around it arrive in
// the order the daemon saw them. It tells the idle screen's, the simulator's and other
// programs' messages and channels apart.

#include <QHash>
#include <QObject>
#include <QString>

namespace Sim {

class ChannelOwners : public QObject
{
    Q_OBJECT
public:
    explicit ChannelOwners(QObject *parent = nullptr);

    // Follows the changes, then reads the names held now. False without a session bus.
    bool start();

    // The unique bus name of the connection that holds the channel's name, or empty.
    QString ownerOf(const QString &channel) const;
    // Every channel whose name can be read back (see channelOfBusName), with its owner.
    QHash<QString, QString> channels() const;

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    QHash<QString, QString> m_owners; // bus name -> unique name
};

} // namespace Sim
