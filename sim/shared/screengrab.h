#pragma once
// Asks an application for a picture of what the phone shows. The picture travels back on the
// bus as the PNG's bytes, to a reply channel of this object's own, so the application writes
// no file and nobody polls one: the caller writes the bytes where it was told.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QCopChannel;

namespace Sim {

class ScreenGrab : public QObject
{
    Q_OBJECT
public:
    explicit ScreenGrab(QObject *parent = nullptr);

    // Sends a request to the application's platform channel; each request is answered with
    // one grabbed(), in order. Answers that come after they were given up on are left out.
    void ask(const QString &app);
    // The same request on another channel that answers it (the window server's).
    void askOn(const QString &channel);
    // Answers still to come.
    int waiting() const { return m_waiting; }
    // Forgets the requests sent so far: their answers, if they come, are dropped.
    void giveUp() { m_dropping += m_waiting, m_waiting = 0; }

    // Takes answers only from the processes of those unique bus names (another peer can read
    // the request off the bus and answer first); none named takes any.
    void acceptOnlyFrom(const QStringList &senders) { m_from = senders; }

    // Asks and runs the events until the answer or waitMs have passed; nothing then.
    static std::optional<QByteArray> grab(const QString &app, int waitMs);
    // The same of the channel's listener, answers from any other process left out.
    static std::optional<QByteArray> grabFrom(
        const QString &channel, int waitMs, const QStringList &listeners = QStringList());

Q_SIGNALS:
    void grabbed(const QByteArray &png);

private:
    void received(const QByteArray &msg, const QByteArray &data);

    QCopChannel *m_reply = nullptr;
    int m_waiting = 0;
    int m_dropping = 0;
    QStringList m_from;
};

} // namespace Sim
