#pragma once
// A receiver on one QCop channel, and the bus's static operations. The bus is carried by the
// D-Bus session bus (see qcopbus.h); without one, delivery stays inside the process.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QCopChannel : public QObject
{
    Q_OBJECT
public:
    explicit QCopChannel(
        const QString &channel, QObject *parent = nullptr, const char *name = nullptr);
    ~QCopChannel() override;

    QString channel() const { return m_channel; }

    // True while a receiver on the channel exists in this or any other process.
    static bool isRegistered(const QString &channel);
    // isRegistered() of each channel, with one wait on the bus for all of them.
    static QList<bool> areRegistered(const QStringList &channels);
    // Who listens on each channel: the unique bus names of the processes' connections (empty:
    // nobody, or without a bus), with one wait on the bus for all of them.
    static QList<QStringList> listenersOf(const QStringList &channels);
    // Inside a received() slot: the unique bus name of the connection that sent the message,
    // "" for one this process sent only to itself (sendLocally, no bus).
    static QString sender();
    // Delivers to every receiver of the channel in every process, this one included.
    static void send(
        const QString &channel, const QByteArray &msg, const QByteArray &data = QByteArray());
    // Delivers to the receivers inside this process only.
    static void sendLocally(
        const QString &channel, const QByteArray &msg, const QByteArray &data = QByteArray());

    // While one of these lives, messages that arrive wait in order instead of reaching their
    // receivers; the last one to go hands them on from the event loop. A step that lets pending
    // events run holds one, so a receiver's slot is never entered again by the next message.
    // A loop that waits for events meanwhile (a dialog's exec()) gets its messages: the holds
    // around it are lifted until they end.
    class DeliveryHold
    {
    public:
        DeliveryHold();
        ~DeliveryHold();
        DeliveryHold(const DeliveryHold &) = delete;
        DeliveryHold &operator=(const DeliveryHold &) = delete;
    };

    // While one of these lives, a new receiver asks the bus daemon for its channel without
    // waiting for each answer; the answers are awaited once, all together, when the last batch
    // ends, and before anything printed leaves the process meanwhile (see QCopBus::settle()).
    // A start-up that makes many receivers before it shows anything holds one.
    class RegistrationBatch
    {
    public:
        RegistrationBatch();
        ~RegistrationBatch();
        RegistrationBatch(const RegistrationBatch &) = delete;
        RegistrationBatch &operator=(const RegistrationBatch &) = delete;
    };
    // Returns once every receiver made so far is registered for all processes: call it before
    // telling another process by any way but the bus (starting a program, a file) that this
    // one listens.
    static void awaitRegistrations();

Q_SIGNALS:
    void received(const QByteArray &msg, const QByteArray &data);

private:
    QString m_channel;
};
