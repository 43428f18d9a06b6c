/*
 * Sends picture requests over the bus and matches the answers to them by counting. Each object
 * listens on a reply channel of its own and puts that channel's name in the request. received()
 * filters what arrives there and emits grabbed() for an answer still wanted. grabFrom() wraps one
 * request in a local event loop for callers that want to wait.
 */
#include "screengrab.h"

#include "platformchannels.h"
#include "qcopchannel.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>
#include <QUuid>

namespace Sim {

ScreenGrab::ScreenGrab(QObject *parent)
    : QObject(parent)
{
    // A name nobody else uses, so no other answer lands here.
    const QString channel = QLatin1String(Ezx::Wire::ScreenReplyChannelPrefix)
        + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::Id128);
    m_reply = new QCopChannel(channel, this);
    connect(m_reply, &QCopChannel::received, this, &ScreenGrab::received);
}

void ScreenGrab::ask(const QString &app)
{
    askOn(Ezx::platformChannelOf(app));
}

void ScreenGrab::askOn(const QString &channel)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << m_reply->channel();
    ++m_waiting;
    QCopChannel::send(channel, Ezx::Wire::GrabScreenMessage, data);
}

void ScreenGrab::received(const QByteArray &msg, const QByteArray &data)
{
    if (msg != Ezx::Wire::ScreenMessage)
        return;
    // Tested before the counters change, so an answer from another sender uses up no request.
    if (!m_from.isEmpty() && !m_from.contains(QCopChannel::sender()))
        return;
    // Answers carry no request id, so the oldest are taken to be the abandoned ones: after two
    // requests, giveUp() and a third request, two answers are dropped and the next is emitted.
    if (m_dropping > 0) {
        --m_dropping;
        return;
    }
    if (m_waiting == 0)
        return;
    --m_waiting;
    QDataStream in(data);
    QByteArray png;
    in >> png;
    Q_EMIT grabbed(png);
}

std::optional<QByteArray> ScreenGrab::grab(const QString &app, int waitMs)
{
    return grabFrom(Ezx::platformChannelOf(app), waitMs);
}

std::optional<QByteArray> ScreenGrab::grabFrom(
    const QString &channel, int waitMs, const QStringList &listeners)
{
    ScreenGrab request;
    request.acceptOnlyFrom(listeners);
    std::optional<QByteArray> picture;
    QEventLoop loop;
    connect(&request, &ScreenGrab::grabbed, &loop, [&](const QByteArray &png) {
        picture = png;
        loop.quit();
    });
    // On a timeout the loop quits with picture still unset, which differs from an answer holding
    // empty bytes.
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    request.askOn(channel);
    loop.exec();
    return picture;
}

} // namespace Sim
