#pragma once
// Writes a phone session as it happens: the header with the phone's state at the start, then
// one line per QCop message on the bus (with the side that sent it) and per change of the
// phone's state or of the channels other programs listen on. Each line is flushed as it is
// written, so the file is a whole session after every line.
//
// A file tells nothing of who changed it. The platform's functions that the idle screen calls
// write the phone state and then tell the platform's server, and the simulator's verbs write
// and then tell the applications, or say nothing: so a change belongs to the sender of the
// message that follows it within a moment, and to the user when none follows.

#include "busmonitor.h"
#include "channelowners.h"
#include "phonesnapshot.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class QFileDevice;

namespace Sim {

class SessionRecorder : public QObject
{
    Q_OBJECT
public:
    // out stays the caller's; app is the idle screen's application name.
    SessionRecorder(QFileDevice *out, const QString &app, QObject *parent = nullptr);

    // How the idle screen came to its start-up state ("reset", "restarted"), for the header.
    void setStartState(const QString &how) { m_start = how; }

    // Writes the header, with the phone's profile, and starts following the bus and the
    // phone's files. False, with *error set, when the bus cannot be watched, the phone's setup
    // not read or the file not written.
    bool start(QString *error);

    // Writes what changed since the last line; for the end of a recording.
    void finish();

    int messageCount() const { return m_messages; }

Q_SIGNALS:
    // A line could not be written; nothing more is.
    void failed(const QString &reason);

private:
    void received(const QString &channel, const QByteArray &msg, const QByteArray &data,
        const QString &sender);
    // Notes what changed in the phone's files and among the listened channels since the last
    // look, to be written before the next message.
    void catchUp();
    // Writes the changes noted, as the idle screen's (Out) or as the user's.
    void writePending(Side side);
    QSet<QString> channelsOfOthers() const;
    bool write(const QString &line);
    void watchFolders();

    QFileDevice *m_out;
    QString m_app;
    QString m_start;
    BusMonitor m_monitor;
    ChannelOwners m_owners;
    QFileSystemWatcher m_watcher;
    // Names taken one after another by a program that starts settle before they are written.
    QTimer m_settle;
    // How long a change waits for the message that tells whose it was.
    QTimer m_attribute;
    QList<SessionLine> m_pending;
    QElapsedTimer m_clock;
    PhoneSnapshot m_phone;
    QSet<QString> m_othersListen;
    int m_messages = 0;
    bool m_failed = false;
};

} // namespace Sim
