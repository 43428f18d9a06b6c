#pragma once
// Plays a recorded session against a running idle screen: sends what the user and the other
// programs sent (the "in" lines), makes the recorded changes of the phone at their times, and
// notes what the idle screen says meanwhile.
//
// The idle screen must keep up, whatever the speed: before the next burst of lines it has
// handled the last one (it answers screenshot requests, which come after them), and it has
// said as much as it had by then in the recording, waiting up to the tolerance for that. Lines
// of the simulator's server are not sent, as the phone's own server answers again, and
// neither are the recording's screenshot requests, whose paths are the recording machine's
// (--screenshot-at takes pictures instead). Changes the idle screen made itself ("wrote") are
// left to it.

#include "busmonitor.h"
#include "channelowners.h"
#include "screengrab.h"
#include "sessiondiff.h"
#include "sessionfile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

class QCopChannel;

namespace Sim {

struct ReplayOptions
{
    struct Screenshot
    {
        qint64 ms = 0; // on the recording's time line
        QString path; // absolute, on this machine
    };

    std::optional<double> speed = 1.0; // none: as fast as possible
    qint64 toleranceMs = 1000;
    QList<Screenshot> screenshots; // in time order
};

class SessionReplay : public QObject
{
    Q_OBJECT
public:
    SessionReplay(const Session &session, const ReplayOptions &options, QObject *parent = nullptr);

    // Listens on the channels other programs listened on at the start. The idle screen notes
    // who listens as it starts, so this comes before it.
    void listenAsAtTheStart();
    // Starts the replay; finished() follows. False, with *error, when the bus cannot be watched.
    bool start(QString *error);

    // The idle screen's recorded lines, each due as long after the line that cued it (the last
    // one sent or made before it) as in the recording.
    QList<SaidMessage> recorded() const;
    QList<SaidMessage> replayed() const { return m_replayed; }
    // What went wrong beside the idle screen's answers: settings that could not be written,
    // pictures not drawn, the idle screen gone.
    QStringList problems() const { return m_problems; }
    // What was taken or left out: the pictures saved, the recording's screenshot requests.
    QStringList notes() const { return m_notes; }

Q_SIGNALS:
    void finished();

public Q_SLOTS:
    // The idle screen is gone: the replay ends at once.
    void idleScreenEnded(const QString &why);

private:
    struct Picture
    {
        QString path; // empty for catching up
        qint64 ms = -1; // a screenshot asked for at this time; -1 for catching up
        qint64 askedAt = -1;
    };

    void received(const QString &channel, const QByteArray &msg, const QByteArray &data,
        const QString &sender);
    void step();
    // Whether the answers recorded before a point have come (or waited for long enough) and
    // the point's time has come; otherwise the timer is set to come back.
    bool ready(int answers, qint64 lastAnswerMs, qint64 dueMs);
    // Sends or makes the line; false for lines that are only recorded.
    bool perform(const SessionLine &line);
    // Whether the idle screen must catch up before the line: it follows a message it was sent
    // by another command (on another channel, or later than a command's own burst).
    bool mustCatchUpBefore(const SessionLine &line) const;
    // Waits until the idle screen has handled everything sent to it.
    void catchUp();
    void askForPicture(const QString &path, qint64 ms);
    // The picture came (or, with none, did not come in time).
    void pictureDone(const std::optional<QByteArray> &png);
    void lastStep();
    void finish();
    qint64 now() const { return m_clock.elapsed(); }
    qint64 realMs(qint64 recordedMs) const;

    Session m_session;
    ReplayOptions m_options;
    QList<int> m_answersBefore; // per body line: the idle screen's lines before it
    QList<qint64> m_answerMs; // the times of the idle screen's lines
    BusMonitor m_monitor;
    ChannelOwners m_owners;
    QHash<QString, QCopChannel *> m_listening;
    QTimer m_timer;
    QTimer m_pictureTimer;
    ScreenGrab m_grab;
    QElapsedTimer m_clock;
    qsizetype m_next = 0; // the next body line
    qsizetype m_nextShot = 0;
    qint64 m_waitingSince = -1;
    qint64 m_endingSince = -1;
    // The last message sent that the idle screen has not caught up with yet.
    std::optional<SessionLine> m_unhandled;
    // Messages sent since the idle screen last caught up: the bus queues them in both programs.
    int m_sentSinceCatchUp = 0;
    // Per body line: when the replay sent or made it (real ms), -1 before or for the others.
    QList<qint64> m_cuedAt;
    std::optional<Picture> m_picture;
    int m_catchUpRounds = 0;
    bool m_done = false;
    QList<SaidMessage> m_replayed;
    QStringList m_problems;
    QStringList m_notes;
};

} // namespace Sim
