#pragma once
// The receiving side of an application's queue file "/tmp/qcop-msg-" + name: the messages
// sent to the application while nobody listened, one record each (channel and message as Qt 2
// QCStrings, data as a 32-bit length and the bytes).

#include <QByteArray>
#include <QList>
#include <QString>

namespace Sim {

struct QueuedMessage
{
    QByteArray channel;
    QByteArray message;
    QByteArray data;
};

// The whole records of a queue file, in order. A record cut short ends the list; *intact tells
// whether everything was read.
QList<QueuedMessage> parseQueue(const QByteArray &bytes, bool *intact = nullptr);

// Reads and removes the queue of the application, under the file's lock. A missing file is an
// empty queue. False, with *error set, when the file is there but cannot be taken now.
bool takeQueue(const QString &appName, QList<QueuedMessage> *messages, QString *error);

} // namespace Sim
