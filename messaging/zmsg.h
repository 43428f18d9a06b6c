#pragma once
// The envelope of one QCop message. The caller writes the parameters into the stream and calls
// send(). A message for an application channel ("EZX/Application/" + name) that nobody listens
// on is appended to the queue file "/tmp/qcop-msg-" + name, which the application reads when it
// starts; everything else goes live on the bus.

#include <QByteArray>
#include <QDataStream>

#include <memory>

class QBuffer;

class ZMsg : public QDataStream
{
public:
    ZMsg(const QByteArray &channel, const QByteArray &message, bool sendLocal);
    // Never sends.
    virtual ~ZMsg();

    ZMsg(const ZMsg &) = delete;
    ZMsg &operator=(const ZMsg &) = delete;

    // Delivers the bytes written so far; each call delivers them again.
    void send();

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::unique_ptr<QBuffer> m_buffer;
};
