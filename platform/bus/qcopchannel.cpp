#include "qcopchannel.h"

#include "qcopbus.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>

#include <utility>

namespace {

// This process's receivers by channel, in creation order.
QHash<QString, QList<QCopChannel *>> &localReceivers()
{
    static QHash<QString, QList<QCopChannel *>> table;
    return table;
}

// The sender of the message being handed to receivers now.
QString &delivering()
{
    static QString sender;
    return sender;
}

void deliverNow(
    const QString &channel, const QByteArray &msg, const QByteArray &data, const QString &sender)
{
    const auto it = localReceivers().constFind(channel);
    if (it == localReceivers().constEnd())
        return;
    // A receiver's slot may delete receivers or create new ones; only those that existed when
    // the message arrived and still exist get it.
    QList<QPointer<QCopChannel>> targets;
    targets.reserve(it->size());
    for (QCopChannel *receiver : *it)
        targets.append(receiver);
    // A receiver's slot may run a loop that delivers other messages: each restores the last.
    const QString outer = std::exchange(delivering(), sender);
    for (const QPointer<QCopChannel> &receiver : targets) {
        if (receiver)
            Q_EMIT receiver->received(msg, data);
    }
    delivering() = outer;
}

struct Waiting
{
    QString channel;
    QByteArray msg;
    QByteArray data;
    QString sender;
};

// Messages held back while a DeliveryHold lives, oldest first, and the holds alive. A loop
// that waits for events inside a hold (a dialog's exec()) needs its messages: the holds taken
// before it started are lifted (released) until they end.
struct Held
{
    QList<Waiting> messages;
    qsizetype next = 0;
    int holds = 0;
    int released = 0;
    bool handOnQueued = false;
    bool watching = false;

    bool holding() const { return holds > released; }
};

Held &held()
{
    static Held state;
    return state;
}

void handOnLater();

// The event loop is about to wait: whoever runs it waits for messages, so the holds around it
// no longer keep them back.
void waitingForEvents()
{
    Held &h = held();
    if (!h.holding())
        return;
    h.released = h.holds;
    if (h.next < h.messages.size())
        handOnLater();
}

void watchForWaits()
{
    Held &h = held();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (h.watching || !dispatcher)
        return;
    h.watching = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &waitingForEvents);
}

// Waiting messages given on per turn of the event loop, so a burst never starves painting.
constexpr int HandOnPerTurn = 256;

// Gives waiting messages to their receivers while no hold lives; the rest on a later turn.
void handOn()
{
    Held &h = held();
    h.handOnQueued = false;
    for (int given = 0; !h.holding() && h.next < h.messages.size() && given < HandOnPerTurn;
         ++given) {
        const Waiting message = std::move(h.messages[h.next++]);
        deliverNow(message.channel, message.msg, message.data, message.sender);
    }
    if (h.next >= h.messages.size()) {
        // Not clear(): that keeps the room a burst took.
        h.messages = QList<Waiting>();
        h.next = 0;
        return;
    }
    if (h.next > HandOnPerTurn * 16) {
        h.messages.remove(0, h.next);
        h.next = 0;
    }
    if (!h.holding())
        handOnLater();
}

void handOnLater()
{
    Held &h = held();
    if (h.handOnQueued || !QCoreApplication::instance())
        return;
    h.handOnQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &handOn, Qt::QueuedConnection);
}

// A message is given on now only when none waits before it and no hold lives.
void deliver(
    const QString &channel, const QByteArray &msg, const QByteArray &data, const QString &sender)
{
    Held &h = held();
    if (!h.holding() && h.next >= h.messages.size()) {
        deliverNow(channel, msg, data, sender);
        return;
    }
    h.messages.append({ channel, msg, data, sender });
}

// The process's bus, with its deliveries wired to our receivers once per bus object.
Ezx::QCopBus *bus()
{
    static QPointer<Ezx::QCopBus> wired;
    Ezx::QCopBus *current = Ezx::QCopBus::instance();
    if (wired != current) {
        QObject::connect(current, &Ezx::QCopBus::messageReceived, current, &deliver);
        wired = current;
    }
    return current;
}

} // namespace

QCopChannel::QCopChannel(const QString &channel, QObject *parent, const char *name)
    : QObject(parent)
    , m_channel(channel)
{
    if (name)
        setObjectName(QLatin1String(name));
    QList<QCopChannel *> &list = localReceivers()[m_channel];
    list.append(this);
    if (list.size() == 1)
        bus()->listen(m_channel);
}

QCopChannel::~QCopChannel()
{
    auto it = localReceivers().find(m_channel);
    if (it == localReceivers().end())
        return;
    it->removeOne(this);
    if (!it->isEmpty())
        return;
    localReceivers().erase(it);
    if (Ezx::QCopBus *current = Ezx::QCopBus::existingInstance())
        current->unlisten(m_channel);
}

bool QCopChannel::isRegistered(const QString &channel)
{
    if (localReceivers().contains(channel))
        return true;
    return bus()->hasListener(channel);
}

QList<bool> QCopChannel::areRegistered(const QStringList &channels)
{
    QList<bool> registered = bus()->haveListeners(channels);
    for (qsizetype i = 0; i < channels.size(); ++i)
        registered[i] = registered.at(i) || localReceivers().contains(channels.at(i));
    return registered;
}

QList<QStringList> QCopChannel::listenersOf(const QStringList &channels)
{
    return bus()->listenersOf(channels);
}

QString QCopChannel::sender()
{
    return delivering();
}

void QCopChannel::send(const QString &channel, const QByteArray &msg, const QByteArray &data)
{
    // The bus brings the message back to this process's receivers through their match rule.
    if (!bus()->emitMessage(channel, msg, data))
        sendLocally(channel, msg, data);
}

void QCopChannel::sendLocally(const QString &channel, const QByteArray &msg, const QByteArray &data)
{
    // Queued, as a message from the bus would be: never inside the sender's call.
    Ezx::QCopBus *current = bus();
    QMetaObject::invokeMethod(
        current, [channel, msg, data] { deliver(channel, msg, data, QString()); },
        Qt::QueuedConnection);
}

QCopChannel::DeliveryHold::DeliveryHold()
{
    watchForWaits();
    ++held().holds;
}

QCopChannel::DeliveryHold::~DeliveryHold()
{
    Held &h = held();
    --h.holds;
    h.released = qMin(h.released, h.holds);
    if (!h.holding() && h.next < h.messages.size())
        handOnLater();
}

QCopChannel::RegistrationBatch::RegistrationBatch()
{
    bus()->openBatch();
}

QCopChannel::RegistrationBatch::~RegistrationBatch()
{
    // The bus is the application object's child: it may be gone with it.
    if (Ezx::QCopBus *current = Ezx::QCopBus::existingInstance())
        current->closeBatch();
}

void QCopChannel::awaitRegistrations()
{
    if (Ezx::QCopBus *current = Ezx::QCopBus::existingInstance())
        current->settle();
}
