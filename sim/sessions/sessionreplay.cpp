/*
 * Walks a recorded session as a state machine on the event loop. step() takes the recorded lines
 * and the wanted screenshots in time order, performs what is due, and returns whenever it has to
 * wait; the timer, an awaited answer or a finished picture then calls it again. Pictures are also
 * the barrier for catching up: while one is pending step() does nothing, and pictureDone() resumes
 * it. The times noted in m_cuedAt on the way are what recorded() later uses to place the expected
 * answers on the replay's own clock.
 */
#include "sessionreplay.h"

#include "phonesnapshot.h"
#include "platformchannels.h"

#include "devicefile.h"
#include "qcopchannel.h"
#include "wirenames.h"

#include <QDataStream>
#include <QIODevice>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Sim {

namespace {

// The threshold is info, so the debug lines below appear only when a logging rule turns them on.
Q_LOGGING_CATEGORY(lcReplay, "ezxphone.replay", QtInfoMsg)

// After the last line, a replay that has every answer still listens this long for extra ones.
constexpr qint64 QuietMs = 500;
// Messages on one channel this close in the recording came from one command (a key's press and
// release): the idle screen need not catch up between them. Two commands are further apart:
// each is a program that starts.
constexpr qint64 BurstMs = 5;
// A request is answered after the messages before it, but a key handler that lets pending
// events run before it acts answers it early: the second one comes after the handler is done.
constexpr int CatchUpRounds = 2;
// A burst longer than this waits for the idle screen to catch up before it goes on, so that the
// bus's queues (and the replay's memory) stay bounded however long the burst was.
constexpr int MaxInFlight = 4096;
constexpr int PictureWaitMs = 10000;

// Only messages count. Changes the idle screen wrote are on its side too, but they have another
// kind, so ready() does not wait for them.
bool isAnswer(const SessionLine &line)
{
    return line.kind == SessionLine::Kind::Message && line.side == Side::Out;
}

// A screenshot request names a path of the machine that recorded; it is never sent again.
bool isScreenshotRequest(const SessionLine &line)
{
    return (line.message == "screenshot(QString)" || line.message == Ezx::Wire::GrabScreenMessage)
        && line.channel.startsWith(QLatin1String(Ezx::Wire::PlatformChannelPrefix));
}

QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

} // namespace

SessionReplay::SessionReplay(const Session &session, const ReplayOptions &options, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_options(options)
{
    // For a body of an answer at 10 ms, a sent line and an answer at 30 ms, m_answersBefore
    // becomes 0, 1, 1 and m_answerMs becomes 10, 30.
    int answers = 0;
    for (const SessionLine &line : std::as_const(m_session.body)) {
        m_answersBefore << answers;
        if (isAnswer(line)) {
            ++answers;
            m_answerMs << line.ms;
        }
    }
    // fill() also sets the size, so step() and recorded() can index this list by body line.
    m_cuedAt.fill(-1, m_session.body.size());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SessionReplay::step);
    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.setInterval(PictureWaitMs);
    connect(&m_pictureTimer, &QTimer::timeout, this, [this] {
        m_grab.giveUp();
        // No value means that nothing came in time. An empty array, which can only come through
        // the signal below, means that an answer came without a picture.
        pictureDone(std::nullopt);
    });
    connect(
        &m_grab, &ScreenGrab::grabbed, this, [this](const QByteArray &png) { pictureDone(png); });
}

void SessionReplay::listenAsAtTheStart()
{
    for (const SessionLine &line : std::as_const(m_session.header)) {
        if (line.kind == SessionLine::Kind::Listen)
            perform(line);
    }
}

bool SessionReplay::start(QString *error)
{
    // received() needs the owners to tell the idle screen's messages from others, so they are
    // followed before the monitor is connected.
    if (!m_owners.start()) {
        *error = QStringLiteral("cannot follow the channels on the session bus");
        return false;
    }
    connect(&m_monitor, &BusMonitor::message, this, &SessionReplay::received);
    if (!m_monitor.watch(QStringList())) {
        *error = QStringLiteral("cannot watch the session bus");
        return false;
    }
    // This instant is 0 ms of the recording; now() and every due time count from here.
    m_clock.start();
    // From the event loop, so that finished() always comes once it runs.
    m_timer.start(0);
    return true;
}

QList<SaidMessage> SessionReplay::recorded() const
{
    QList<SaidMessage> said;
    qsizetype cue = -1;
    for (qsizetype i = 0; i < m_session.body.size(); ++i) {
        const SessionLine &line = m_session.body.at(i);
        // Lines that were skipped keep -1 and are no cue, so an answer stays tied to the last line
        // that was really performed.
        if (m_cuedAt.at(i) >= 0)
            cue = i;
        if (!isAnswer(line))
            continue;
        SaidMessage message { line.ms, line.channel, line.message, line.data, line.number };
        // At speed 2, with a cue recorded at 1000 ms and performed at 620 ms, an answer recorded
        // at 1200 ms is due at 620 + 200 / 2 = 720 ms. Before the first cue the scaled recorded
        // time is used as it is.
        message.dueMs = cue < 0 ? realMs(line.ms)
                                : m_cuedAt.at(cue) + realMs(line.ms - m_session.body.at(cue).ms);
        said << message;
    }
    return said;
}

void SessionReplay::idleScreenEnded(const QString &why)
{
    if (m_done)
        return;
    m_problems << QStringLiteral("%1 s: %2").arg(seconds(now()), why);
    finish();
}

void SessionReplay::received(
    const QString &channel, const QByteArray &msg, const QByteArray &data, const QString &sender)
{
    // Only messages from the owner of the application's channel are kept. Any other would raise
    // the count that ready() and lastStep() compare, and the replay would go on too early.
    if (m_done || sender.isEmpty()
        || sender
            != m_owners.ownerOf(QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_session.app))
        return;
    m_replayed << SaidMessage { now(), channel, msg, data, 0 };
    qCDebug(lcReplay).noquote() << seconds(now()) << "the idle screen said" << channel << msg;
    // An answer waited for lets the replay go on at once.
    if (!m_picture && (m_waitingSince >= 0 || m_endingSince >= 0))
        step();
}

qint64 SessionReplay::realMs(qint64 recordedMs) const
{
    // At speed 2, 3000 recorded ms become 1500. Without a speed each time becomes 0, so no line
    // waits for the clock and only answers and catching up hold the replay back.
    return m_options.speed ? std::llround(double(recordedMs) / *m_options.speed) : 0;
}

bool SessionReplay::ready(int answers, qint64 lastAnswerMs, qint64 dueMs)
{
    const qint64 t = now();
    // Kept over repeated calls for the same line, so that being woken does not extend the
    // tolerance; step() clears it when the line's turn has come.
    if (m_waitingSince < 0)
        m_waitingSince = t;
    qint64 wakeAt = -1;
    if (m_replayed.size() < answers) {
        qint64 giveUp = m_waitingSince + m_options.toleranceMs;
        // An answer that was late in the recording may be as late here. At speed 1 with a
        // tolerance of 1000, waiting since 4200 for an answer recorded at 5000, the wait ends at
        // 6000 and not at 5200.
        if (m_options.speed)
            giveUp = qMax(giveUp, realMs(lastAnswerMs) + m_options.toleranceMs);
        if (t < giveUp)
            wakeAt = giveUp;
    }
    // The due time matters only once the answers are there or given up; until then the timer is
    // set for giving up, and the next call comes to this check.
    if (wakeAt < 0 && realMs(dueMs) > t)
        wakeAt = realMs(dueMs);
    if (wakeAt < 0)
        return true;
    // The timer takes an int. A longer wait is cut to its maximum, and waking early only costs
    // another check.
    m_timer.start(int(qMin<qint64>(wakeAt - t, std::numeric_limits<int>::max())));
    return false;
}

void SessionReplay::step()
{
    if (m_done || m_picture)
        return;
    const QList<SessionLine> &body = m_session.body;
    const QList<ReplayOptions::Screenshot> &shots = m_options.screenshots;
    for (;;) {
        while (m_next < body.size() && isAnswer(body.at(m_next)))
            ++m_next;
        const bool lineLeft = m_next < body.size();
        // The comparison is strict: on a tie the line goes first, so a screenshot at 2000 ms shows
        // what the lines at 2000 ms did.
        const bool shotFirst = m_nextShot < shots.size()
            && (!lineLeft || shots.at(m_nextShot).ms < body.at(m_next).ms);
        if (!shotFirst && !lineLeft) {
            lastStep();
            return;
        }
        int answers = 0;
        qint64 due = 0;
        if (shotFirst) {
            // The picture shows what the idle screen made of everything before it.
            if (m_unhandled) {
                catchUp();
                return;
            }
            due = shots.at(m_nextShot).ms;
            // Counts the answers up to and including the screenshot's time: with answers at 100,
            // 200, 200 and 300 and a due time of 200 the result is 3. This relies on the body
            // being in time order.
            answers = int(std::upper_bound(m_answerMs.cbegin(), m_answerMs.cend(), due)
                - m_answerMs.cbegin());
        } else {
            due = body.at(m_next).ms;
            answers = m_answersBefore.at(m_next);
            if (mustCatchUpBefore(body.at(m_next))) {
                catchUp();
                return;
            }
        }
        const qint64 lastAnswer = answers > 0 ? m_answerMs.at(answers - 1) : 0;
        if (!ready(answers, lastAnswer, due))
            return;
        // The next line or screenshot gets a tolerance of its own.
        m_waitingSince = -1;
        if (shotFirst) {
            // The index moves on before the picture is asked for, because the step() after its
            // arrival must find the next screenshot.
            const ReplayOptions::Screenshot &shot = shots.at(m_nextShot++);
            askForPicture(shot.path, shot.ms);
            return;
        }
        if (perform(body.at(m_next)))
            m_cuedAt[m_next] = now();
        ++m_next;
    }
}

bool SessionReplay::mustCatchUpBefore(const SessionLine &line) const
{
    // With no message sent since the last catch-up there is nothing to wait for, so a run of
    // settings needs no picture in between.
    if (!m_unhandled)
        return false;
    if (m_sentSinceCatchUp >= MaxInFlight)
        return true;
    // The gap is measured from the last message sent, not from the first of the burst: 1000, 1004
    // and 1008 ms on one channel go out together, while 1005 after 1000 already waits. Settings
    // and changes of listening always wait for a pending message.
    return line.kind != SessionLine::Kind::Message || line.channel != m_unhandled->channel
        || line.ms - m_unhandled->ms >= BurstMs;
}

void SessionReplay::lastStep()
{
    // The answers to the last messages must have had their chance before the closing wait begins.
    // pictureDone() leads back here through step().
    if (m_unhandled) {
        catchUp();
        return;
    }
    const qint64 t = now();
    // Set once, so that answers arriving during the closing wait do not restart it.
    if (m_endingSince < 0)
        m_endingSince = t;
    qint64 base = m_endingSince;
    if (m_options.speed) {
        qint64 lastMs = m_session.body.isEmpty() ? 0 : m_session.body.constLast().ms;
        if (!m_options.screenshots.isEmpty())
            lastMs = qMax(lastMs, m_options.screenshots.last().ms);
        // The last body line may itself be an answer, so the wait covers answers recorded after
        // the last sent line. At speed 1 with a last line at 8000 ms, the end is not before 8500
        // when all answers came, or 9000 with a tolerance of 1000 when some are missing.
        base = qMax(base, realMs(lastMs));
    }
    const bool allSaid = m_replayed.size() >= m_answerMs.size();
    const qint64 endAt
        = base + (allSaid ? qMin(QuietMs, m_options.toleranceMs) : m_options.toleranceMs);
    if (t < endAt) {
        m_timer.start(int(endAt - t));
        return;
    }
    finish();
}

bool SessionReplay::perform(const SessionLine &line)
{
    using Kind = SessionLine::Kind;
    switch (line.kind) {
    case Kind::Message:
        if (line.side != Side::In)
            return false;
        if (isScreenshotRequest(line)) {
            m_notes << QStringLiteral("line %1: the recorded screenshot request is not sent "
                                      "(--screenshot-at takes one)")
                           .arg(line.number);
            return false;
        }
        qCDebug(lcReplay).noquote() << seconds(now()) << "sends line" << line.number;
        QCopChannel::send(line.channel, line.message, line.data);
        m_unhandled = line;
        ++m_sentSinceCatchUp;
        return true;
    case Kind::Listen:
        // A second listen line for a channel keeps the object that is already there, so one
        // unlisten line ends the listening.
        if (!m_listening.contains(line.channel))
            m_listening.insert(line.channel, new QCopChannel(line.channel, this));
        return true;
    case Kind::Unlisten:
        // take() gives a null pointer for a channel that is not listened on, and deleting that
        // does nothing.
        delete m_listening.take(line.channel);
        return true;
    case Kind::State:
    case Kind::Clock:
    case Kind::Theme:
    case Kind::Language:
    case Kind::Skin:
    case Kind::File:
        // The idle screen makes its own changes again.
        if (line.side == Side::Out)
            return false;
        break;
    }
    QString error;
    if (!applySetting(line, &error))
        m_problems << QStringLiteral("line %1: %2").arg(line.number).arg(error);
    // A setting that failed still counts as performed: it is noted as a problem, becomes a cue,
    // and the replay goes on.
    return true;
}

void SessionReplay::catchUp()
{
    m_catchUpRounds = CatchUpRounds;
    askForPicture(QString(), -1);
}

void SessionReplay::askForPicture(const QString &path, qint64 ms)
{
    m_picture = Picture { path, ms, now() };
    m_grab.ask(m_session.app);
    // The request comes after everything sent so far: once it is answered, so is the rest.
    m_unhandled.reset();
    m_sentSinceCatchUp = 0;
    m_pictureTimer.start();
}

void SessionReplay::pictureDone(const std::optional<QByteArray> &png)
{
    // Without a pending picture there is nothing to resume, and going on would take a step out of
    // turn.
    if (!m_picture)
        return;
    m_pictureTimer.stop();
    // Copied before the reset, as both another round and step() may fill m_picture anew.
    const Picture picture = *m_picture;
    m_picture.reset();
    qCDebug(lcReplay).noquote() << seconds(now()) << "picture" << picture.path << "after"
                                << now() - picture.askedAt << "ms";
    // The count starts at 2: the first answer leaves 1 and asks again, the second leaves 0 and
    // goes on. A timeout skips the remaining round, so a silent idle screen is waited for once per
    // catch-up.
    if (png && picture.ms < 0 && --m_catchUpRounds > 0) {
        askForPicture(QString(), -1);
        return;
    }
    // A time of 0 or more marks a real screenshot. A catch-up picture that came leaves no trace
    // whatever it holds, while a missing one is a problem in both uses; the replay continues in
    // each case.
    QString error;
    if (picture.ms >= 0 && png && png->isEmpty())
        m_problems << QStringLiteral("%1 s: the idle screen could not draw the picture for %2")
                          .arg(seconds(now()), picture.path);
    else if (picture.ms >= 0 && png && !Ezx::DeviceFile::replace(picture.path, *png, false, &error))
        m_problems
            << QStringLiteral("%1 s: cannot write %2: %3").arg(seconds(now()), picture.path, error);
    else if (picture.ms >= 0 && png)
        m_notes << QStringLiteral("screenshot at %1 s: %2").arg(seconds(picture.ms), picture.path);
    else if (!png)
        m_problems << QStringLiteral("%1 s: the idle screen sent no picture within %2 s")
                          .arg(seconds(now()))
                          .arg(PictureWaitMs / 1000);
    step();
}

void SessionReplay::finish()
{
    if (m_done)
        return;
    // Set before the signal, so that whatever a receiver calls finds the replay over and
    // finished() is emitted once.
    m_done = true;
    m_timer.stop();
    m_pictureTimer.stop();
    Q_EMIT finished();
}

} // namespace Sim
