/*
 * Merges three sources, bus messages, the phone's files and channel ownership, into one ordered
 * stream of session lines. start() writes the header and keeps the phone's state and the listened
 * channels as baselines; catchUp() compares the present with them and queues the differences in
 * m_pending without a side. The next message, or a timer when none comes, has writePending() give
 * them their side and write them out. Output passes through write(), which refuses further lines
 * after its first failure.
 */
#include "sessionrecorder.h"

#include "phoneprofile.h"

#include "devicepath.h"
#include "filewatch.h"
#include "wirenames.h"

#include <QFile>
#include <QFileInfo>

namespace Sim {

namespace {

// The folders whose files a session carries (phone state, setup files, /tmp).
const char *const WatchedFolders[] = {
    "/ezxsim",
    "/ezxlocal/download/appwrite/setup",
    "/tmp",
};

// Each ownership change restarts this wait: names taken at 0, 100 and 200 ms lead to one look at
// 350 ms.
constexpr int SettleMs = 150;
constexpr int AttributeMs = 250;

SessionLine channelLine(SessionLine::Kind kind, const QString &channel, qint64 ms)
{
    SessionLine line;
    line.kind = kind;
    line.channel = channel;
    line.ms = ms;
    return line;
}

// A QSet has no stable order; sorting makes the same set of channels give the same lines.
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

} // namespace

SessionRecorder::SessionRecorder(QFileDevice *out, const QString &app, QObject *parent)
    : QObject(parent)
    , m_out(out)
    , m_app(app)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &SessionRecorder::catchUp);
    m_attribute.setSingleShot(true);
    m_attribute.setInterval(AttributeMs);
    // Looks once more before writing, so that changes not yet noticed go out in the same batch.
    connect(&m_attribute, &QTimer::timeout, this, [this] {
        catchUp();
        writePending(Side::In);
    });
}

bool SessionRecorder::start(QString *error)
{
    if (!m_owners.start()) {
        *error = QStringLiteral("cannot follow the channels on the session bus");
        return false;
    }
    connect(&m_monitor, &BusMonitor::message, this, &SessionRecorder::received);
    if (!m_monitor.watch(QStringList())) {
        *error = QStringLiteral("cannot watch the session bus");
        return false;
    }
    m_clock.start();
    m_phone = PhoneSnapshot::read();
    m_othersListen = channelsOfOthers();

    Session session;
    session.version = programVersion();
    session.app = m_app;
    session.start = m_start;
    session.header = m_phone.lines();
    Profile profile;
    if (!readPhoneProfile(currentPhone(), false, &profile, error))
        return false;
    // The profile's own lines: its comments and blank lines stay out of the header.
    for (const QString &line : QString::fromUtf8(formatProfile(profile)).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            session.profile << line;
    }
    for (const QString &channel : sorted(m_othersListen))
        session.header << channelLine(SessionLine::Kind::Listen, channel, 0);
    for (const QString &line : formatHeader(session)) {
        if (!write(line)) {
            *error = m_out->errorString();
            return false;
        }
    }
    // Connected only after the header is out, so that these signals cannot put a body line ahead
    // of it. A change since the baselines were taken is still found by the next catchUp().
    connect(&m_owners, &ChannelOwners::changed, &m_settle, qOverload<>(&QTimer::start));
    // The snapshot reads through the file watch's cache, which may not have heard of it yet.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        Ezx::FileWatch::noteChange(path);
        catchUp();
    });
    watchFolders();
    return true;
}

// Can be called repeatedly: folders already watched or not there yet are skipped.
// QFileSystemWatcher drops a folder that is removed, so a later call picks it up again once it is
// recreated.
void SessionRecorder::watchFolders()
{
    for (const char *folder : WatchedFolders) {
        const QString path = Ezx::devicePath(QLatin1String(folder));
        if (!m_watcher.directories().contains(path) && QFileInfo(path).isDir())
            m_watcher.addPath(path);
    }
}

// Compares owners, not channel names, so further channels held by the idle screen's or the
// server's connection are left out too.
QSet<QString> SessionRecorder::channelsOfOthers() const
{
    const QString idle
        = m_owners.ownerOf(QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_app);
    const QString serve = m_owners.ownerOf(QLatin1String(Ezx::Wire::PlatformServerChannel));
    QSet<QString> channels;
    const QHash<QString, QString> owners = m_owners.channels();
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value() != idle && it.value() != serve)
            channels.insert(it.key());
    }
    return channels;
}

void SessionRecorder::catchUp()
{
    // Lines carry the time a change was noticed, not written: one noticed at 840 ms and written at
    // 1090 ms still says 0.840.
    const qint64 ms = m_clock.elapsed();
    // A folder made after the start (the phone's /tmp on a fresh phone) is watched from now.
    watchFolders();
    const qsizetype before = m_pending.size();
    const PhoneSnapshot now = PhoneSnapshot::read();
    for (SessionLine line : now.changesSince(m_phone)) {
        line.ms = ms;
        m_pending << line;
    }
    m_phone = now;

    const QSet<QString> listening = channelsOfOthers();
    // Going from {a, b} to {b, c} queues Unlisten a, then Listen c.
    for (const QString &channel : sorted(m_othersListen - listening))
        m_pending << channelLine(SessionLine::Kind::Unlisten, channel, ms);
    for (const QString &channel : sorted(listening - m_othersListen))
        m_pending << channelLine(SessionLine::Kind::Listen, channel, ms);
    m_othersListen = listening;
    // A running wait is not restarted, so a steady flow of changes cannot put off writing: changes
    // noted at 0 and 200 ms are both written at 250 ms.
    if (m_pending.size() > before && !m_attribute.isActive())
        m_attribute.start();
}

void SessionRecorder::writePending(Side side)
{
    m_attribute.stop();
    for (SessionLine line : std::as_const(m_pending)) {
        // Channels are never the idle screen's own.
        const bool channel
            = line.kind == SessionLine::Kind::Listen || line.kind == SessionLine::Kind::Unlisten;
        line.side = channel ? Side::In : side;
        if (!write(formatBodyLine(line)))
            break;
    }
    m_pending.clear();
}

void SessionRecorder::finish()
{
    catchUp();
    writePending(Side::In);
}

void SessionRecorder::received(
    const QString &channel, const QByteArray &msg, const QByteArray &data, const QString &sender)
{
    // The look that the settle timer was waiting for happens right here. Queued changes must be
    // written before the message, which keeps the body in time order.
    m_settle.stop();
    catchUp();
    const QString idle
        = m_owners.ownerOf(QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_app);
    const QString serve = m_owners.ownerOf(QLatin1String(Ezx::Wire::PlatformServerChannel));
    SessionLine line;
    line.ms = m_clock.elapsed();
    // An empty sender matches neither owner and counts as In.
    line.side = !sender.isEmpty() && sender == idle ? Side::Out
        : !sender.isEmpty() && sender == serve      ? Side::Serve
                                                    : Side::In;
    line.channel = channel;
    line.message = msg;
    line.data = data;
    // A message from the phone's servers does not claim the queued changes; they go to the user's
    // side.
    writePending(line.side == Side::Out ? Side::Out : Side::In);
    if (write(formatBodyLine(line)))
        ++m_messages;
}

// A short write or a failed flush counts as failure. m_failed is never reset, so failed() is
// emitted at most once.
bool SessionRecorder::write(const QString &line)
{
    if (m_failed)
        return false;
    const QByteArray bytes = line.toUtf8() + '\n';
    if (m_out->write(bytes) == bytes.size() && m_out->flush())
        return true;
    m_failed = true;
    Q_EMIT failed(m_out->errorString());
    return false;
}

} // namespace Sim
