#pragma once
// Whether a QCop channel has a receiver, kept up to date by the bus daemon's name changes, so
// asking costs no round trip. Without a session bus it asks QCopChannel (this process only).

#include <QObject>
#include <QString>

class QDBusServiceWatcher;

class QCopChannelWatcher : public QObject
{
    Q_OBJECT
public:
    explicit QCopChannelWatcher(const QString &channel, QObject *parent = nullptr);

    QString channel() const { return m_channel; }
    // As QCopChannel::isRegistered(), as the daemon last told.
    bool isRegistered() const;

Q_SIGNALS:
    void registeredChanged(bool registered);

private:
    void setRegistered(bool registered);

    QString m_channel;
    QDBusServiceWatcher *m_watcher = nullptr;
    bool m_registered = false;
};
