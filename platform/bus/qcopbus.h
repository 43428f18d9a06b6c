#pragma once
// The D-Bus transport of the QCop bus, one per process. It only talks to the session bus:
// holds (or queues for) a channel's bus name and match rule while this process listens on the
// channel, emits QCop messages as D-Bus signals and hands the ones that arrive to
// messageReceived(), from the event loop. Which receivers get a message is QCopChannel's
// business. Without a session bus it logs one warning and stays disconnected.

#include <QByteArray>
#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QDBusMessage;

namespace Ezx {

class QCopBus : public QObject
{
    Q_OBJECT
public:
    // The process's bus, created on first use as a child of the application object.
    static QCopBus *instance();
    // The bus if it exists, without creating it (for teardown).
    static QCopBus *existingInstance();
    // Whether the session bus answers, asked on the connection the bus uses (opened now if need
    // be, and kept for it), so a check before the first message costs no second connection.
    // Says nothing itself; *error gets the reason when it does not answer.
    static bool reachable(QString *error = nullptr);

    ~QCopBus() override;

    bool isConnected() const { return m_connected; }
    // The process's own connection to the session bus.
    QDBusConnection connection() const { return m_connection; }

    // Start and stop listening on a channel. Calls are not counted: QCopChannel calls listen()
    // for its first receiver on a channel and unlisten() when the last one goes.
    void listen(const QString &channel);
    void unlisten(const QString &channel);

    // True while some process holds or queues for the channel's bus name.
    bool hasListener(const QString &channel) const;
    // hasListener() of each channel, the daemon asked about all of them before the one wait.
    QList<bool> haveListeners(const QStringList &channels) const;

    // Emits the message on the bus. False when it could not be sent (no session bus, or the
    // bus refused it).
    bool emitMessage(const QString &channel, const QByteArray &msg, const QByteArray &data);

Q_SIGNALS:
    // A message on a channel this process listens on.
    void messageReceived(const QString &channel, const QByteArray &msg, const QByteArray &data);

private Q_SLOTS:
    void busMessage(const QDBusMessage &message);

private:
    explicit QCopBus(QObject *parent);
    static QString ruleFor(const QString &channel);
    void addRule(const QString &rule);
    void removeRule(const QString &rule);
    bool callDaemon(const char *method, const QVariantList &args, QDBusMessage *reply) const;
    void sendToDaemon(const char *method, const QVariantList &args) const;

    QDBusConnection m_connection;
    bool m_connected = false;
    QSet<QString> m_channels;
    // Match rules asked of the daemon, counted: channels too long for their own rule share one.
    QHash<QString, int> m_rules;
    // A burst of messages (thousands a second, from any client of the session bus) leaves the
    // memory it took with the allocator; once the bus is quiet again it goes back to the system.
    void countForBurst();
    void burstCheck();
    QTimer m_burstTimer;
    int m_lastSecond = 0;
    int m_sinceTrim = 0;
};

} // namespace Ezx
