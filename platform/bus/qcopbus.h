#pragma once
// The D-Bus transport of the QCop bus, one per process. It only talks to the session bus:
// holds (or queues for) a channel's bus name and match rule while this process listens on the
// channel, emits QCop messages as D-Bus signals and hands the ones that arrive to
// messageReceived(), from the event loop. Which receivers get a message is QCopChannel's
// business. Without a session bus it logs one warning and stays disconnected.

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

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

    // True while some process holds or queues for the channel's bus name. Inside a batch the
    // daemon is asked once for every name on the bus, and the batch's questions are answered
    // from that list: nothing this process could have heard since changed it, as the batch
    // ends before the event loop next runs.
    bool hasListener(const QString &channel) const;
    // hasListener() of each channel, the daemon asked about all of them before the one wait.
    QList<bool> haveListeners(const QStringList &channels) const;
    // The unique bus names of the processes listening on each channel (none: an empty list),
    // the daemon asked about all of them before the one wait.
    QList<QStringList> listenersOf(const QStringList &channels) const;

    // While a batch is open, listen() asks the daemon for the match rule and the bus name
    // without waiting for its answer; they are awaited all together by settle(), which runs
    // when the last batch closes and, while answers are outstanding, before this thread prints
    // a line (qDebug, qWarning...). Outside a batch listen() returns once the daemon has
    // answered. Batches nest.
    void openBatch();
    void closeBatch();
    // Returns once the daemon has answered every registration asked for so far: whatever this
    // process does afterwards, another process that sees it also sees the channels registered.
    // The daemon handles one connection's messages in order, so what this process sends on the
    // bus needs no settle(); signs that reach a peer another way (a printed line, a started
    // program, a first frame) do.
    void settle();
    // Registrations asked for whose answer has not been taken yet.
    int unansweredRegistrations() const { return int(m_unanswered.size()); }

    // Emits the message on the bus. False when it could not be sent (no session bus, or the
    // bus refused it).
    bool emitMessage(const QString &channel, const QByteArray &msg, const QByteArray &data);

Q_SIGNALS:
    // A message on a channel this process listens on.
    // sender: the unique bus name of the connection that sent it.
    void messageReceived(const QString &channel, const QByteArray &msg, const QByteArray &data,
        const QString &sender);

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
    int m_batches = 0;
    bool m_settling = false;
    QList<QDBusPendingCall> m_unanswered;
    mutable std::optional<QSet<QString>> m_batchNames;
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
