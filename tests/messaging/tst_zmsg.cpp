/*
 * Checks where a ZMsg ends up: in a queue file, live on its channel, or nowhere. A message for an
 * application channel is queued under the device's tmp folder while nobody listens, goes live and
 * deletes the queue when somebody does, and is dropped while another process holds the queue
 * locked; other channels go live at once. init() gives each test row a fresh device root, so the
 * queue can be compared byte for byte. BusTap records the bus traffic, and drain() has to succeed
 * before its list is judged, since messages arrive through the event loop. Helper processes play
 * the foreign listener and the holder of the lock.
 */
#include "testmain.h"
#include "zmsg.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

// Nobody else in the session is expected to listen on this application channel.
const QByteArray App = "EZX/Application/zmsgtest";
const QString MarkerChannel = QStringLiteral("zmsgtest/marker");
const QUuid AlarmId(QStringLiteral("{6aff7618-c940-48d9-ad3b-3106d9a884c2}"));

// Four bytes, highest first: 7 becomes 00 00 00 07. It serves for the lengths in a record and for
// a qint32 argument, which are encoded alike.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A queue record, spelled out byte by byte.
QByteArray record(const QByteArray &channel, const QByteArray &message, const QByteArray &data)
{
    // The two name lengths count the closing zero byte, the data length has none to count.
    // "EZX/Application/zmsgtest" has 24 characters, so its length field holds 25. A message
    // without arguments ends in four zero bytes.
    return be32(quint32(channel.size() + 1)) + channel + '\0' + be32(quint32(message.size() + 1))
        + message + '\0' + be32(quint32(data.size())) + data;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The placeholder keeps a file that cannot be opened apart from an empty one when a comparison
    // fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failing check returns from this helper alone: the test is marked as failed, but its caller
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void setAge(const QString &path, int seconds)
{
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly would empty the file. A positive number of
    // seconds moves the time into the past.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(
        QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

QStringList filesUnder(const QString &root)
{
    QStringList files;
    // Hidden and system files are included, so an unexpected file shows up whatever its name.
    // Folders are walked but not listed.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Sees every QCop message this process puts on the session bus, without listening on any
// channel (no bus name, so isRegistered() does not change).
class BusTap : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString channel;
        QString message;
        QByteArray data;
        // The bus name of the sending connection, by which drain() tells this process's messages
        // from those of others.
        QString sender;
    };

    bool start()
    {
        // The empty service name matches any sender, so sorting out foreign messages is left to
        // drain().
        return QDBusConnection::sessionBus().connect(QString(), QLatin1String(Ezx::Wire::QCopPath),
            QLatin1String(Ezx::Wire::QCopInterface), QLatin1String(Ezx::Wire::QCopMember), this,
            SLOT(onMessage(QDBusMessage)));
    }

    // Sends a marker and waits for it: the bus keeps one sender's order, so whatever this
    // process sent before has been seen once the marker is back. Other tests may share the
    // session bus; only messages from the marker's sender, this process's QCop connection, stay.
    bool drain()
    {
        // A fresh token for each call, so that neither an earlier marker nor that of another test
        // on the same bus can end the wait.
        const QString token = QUuid::createUuid().toString();
        QCopChannel::send(MarkerChannel, token.toUtf8());
        const auto isMarker
            = [&](const Seen &s) { return s.channel == MarkerChannel && s.message == token; };
        // qWaitFor() runs the event loop, without which onMessage() would not be called. After 5 s
        // without the marker drain() fails and leaves the list unfiltered.
        if (!QTest::qWaitFor(
                [&] { return std::any_of(seen.cbegin(), seen.cend(), isMarker); }, 5000))
            return false;
        // Taken as a copy, because removeIf() below changes the list the iterator points into.
        const QString self = std::find_if(seen.cbegin(), seen.cend(), isMarker)->sender;
        // Markers go too, so a test may ask for the whole list to be empty.
        seen.removeIf(
            [&](const Seen &s) { return s.sender != self || s.channel == MarkerChannel; });
        return true;
    }

    QList<Seen> on(const QString &channel) const
    {
        QList<Seen> found;
        for (const Seen &s : seen) {
            if (s.channel == channel)
                found << s;
        }
        return found;
    }

    QList<Seen> seen;

private Q_SLOTS:
    void onMessage(const QDBusMessage &message)
    {
        const QVariantList args = message.arguments();
        // A message without exactly three arguments is ignored, which keeps the indexing below in
        // range.
        if (args.size() == 3)
            seen.append({ args[0].toString(), args[1].toString(), args[2].toByteArray(),
                message.service() });
    }
};

class TestZMsg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void queuesExactRecordWhenNobodyListens_data();
    void queuesExactRecordWhenNobodyListens();
    void appendsOrEmptiesByAge_data();
    void appendsOrEmptiesByAge();
    void listenerGetsItLiveAndQueueIsDeleted_data();
    void listenerGetsItLiveAndQueueIsDeleted();
    void sendLocalReachesOnlyThisProcess();
    void lockedQueueDropsMessage_data();
    void lockedQueueDropsMessage();
    void bareApplicationPrefixUsesPlainQueueName();
    void otherChannelsGoLiveWithoutTouchingTmp_data();
    void otherChannelsGoLiveWithoutTouchingTmp();
    void namesLeavingTmpAreSentLive_data();
    void namesLeavingTmpAreSentLive();
    void envelopeWithoutSendDeliversNothing();

private:
    QString tmpDir() const { return m_root->path() + QStringLiteral("/tmp"); }
    // The part of the channel after the prefix names the file: "EZX/Application/zmsgtest" gives
    // tmp/qcop-msg-zmsgtest.
    QString queueFile(const QByteArray &channel) const
    {
        return tmpDir() + QStringLiteral("/qcop-msg-")
            + QString::fromUtf8(channel.mid(int(qstrlen(Ezx::Wire::ApplicationChannelPrefix))));
    }
    // Starts zmsgpeer and waits for its first line.
    QProcess *startPeer(const QStringList &args, const QByteArray &firstLine);

    BusTap m_tap;
    std::unique_ptr<QTemporaryDir> m_root;
    std::vector<std::unique_ptr<QProcess>> m_peers;
};

void TestZMsg::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run inside dbus-run-session");
    QVERIFY(m_tap.start());
}

void TestZMsg::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Has to be set before a peer starts, since a child process takes a copy of the environment.
    qputenv("EZX_ROOT", QFile::encodeName(m_root->path()));
    QVERIFY(QDir(m_root->path()).mkdir(QStringLiteral("tmp")));
    // With a listener on the channel messages would go live, and the tests that expect a queue
    // file would fail for the wrong reason.
    QVERIFY2(!QCopChannel::isRegistered(QString::fromUtf8(App)), "somebody listens on the app");
    // The tap lives through all tests, so what earlier rows left in it has to go.
    m_tap.seen.clear();
}

void TestZMsg::cleanup()
{
    // A peer is expected to end by itself once its input closes, and is killed after 5 s. The list
    // is cleared before the root folder is removed, so a peer that holds a queue file locked is
    // gone by then.
    for (const auto &peer : m_peers) {
        peer->closeWriteChannel();
        if (!peer->waitForFinished(5000))
            peer->kill();
    }
    m_peers.clear();
    m_root.reset();
    qunsetenv("EZX_ROOT");
}

QProcess *TestZMsg::startPeer(const QStringList &args, const QByteArray &firstLine)
{
    auto peer = std::make_unique<QProcess>();
    peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer->start(QStringLiteral(ZMSG_PEER), args);
    if (!peer->waitForStarted(5000))
        return nullptr;
    // The first line tells that the peer has done its part, such as listening or taking the lock.
    // If it stays out or differs, the caller gets null and the peer is destroyed on return.
    while (!peer->canReadLine()) {
        if (!peer->waitForReadyRead(5000))
            return nullptr;
    }
    if (peer->readLine().trimmed() != firstLine)
        return nullptr;
    m_peers.push_back(std::move(peer));
    return m_peers.back().get();
}

void TestZMsg::queuesExactRecordWhenNobodyListens_data()
{
    QTest::addColumn<bool>("sendLocal");
    QTest::newRow("to the bus") << false;
    QTest::newRow("locally") << true;
}

void TestZMsg::queuesExactRecordWhenNobodyListens()
{
    QFETCH(bool, sendLocal);
    ZMsg msg(App, "setup(int)", sendLocal);
    msg << qint32 { 7 };
    msg.send();

    // Written by hand, so that it also checks the layout record() builds. The size is given
    // because the text holds zero bytes: 4 + 25 + 4 + 11 + 4 + 4 = 52. The literal is split after
    // \x19 because the "E" that follows would be read as another hex digit.
    const QByteArray expected("\x00\x00\x00\x19"
                              "EZX/Application/zmsgtest\x00"
                              "\x00\x00\x00\x0b"
                              "setup(int)\x00"
                              "\x00\x00\x00\x04"
                              "\x00\x00\x00\x07",
        52);
    QCOMPARE(readFile(queueFile(App)).toHex(' '), expected.toHex(' '));
    QVERIFY(m_tap.drain());
    // A queued message must not go out on the bus as well.
    QVERIFY(m_tap.on(QString::fromUtf8(App)).isEmpty());
}

void TestZMsg::appendsOrEmptiesByAge_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("kept");
    QTest::newRow("no queue yet") << QByteArray() << 0 << false;
    // The limit for keeping old content lies somewhere between the 30 s of this row and the 120 s
    // of the next.
    QTest::newRow("written 30 s ago: appended") << QByteArray("OLD RECORD") << 30 << true;
    QTest::newRow("written 2 min ago: emptied") << QByteArray("OLD RECORD") << 120 << false;
}

void TestZMsg::appendsOrEmptiesByAge()
{
    QFETCH(QByteArray, old);
    QFETCH(int, age);
    QFETCH(bool, kept);
    const QString path = queueFile(App);
    if (!old.isNull()) {
        writeFile(path, old);
        // Comes after the write, which would set the file's time back to now.
        setAge(path, age);
    }

    ZMsg first(App, "first(int)", false);
    first << qint32 { 1 };
    first.send();
    ZMsg second(App, "second()", false);
    second.send();

    // The second message finds a file just written and is appended in every row. For the queue
    // aged 120 s the result is the two new records without "OLD RECORD".
    const QByteArray expected = (kept ? old : QByteArray()) + record(App, "first(int)", be32(1))
        + record(App, "second()", QByteArray());
    QCOMPARE(readFile(path).toHex(' '), expected.toHex(' '));
}

void TestZMsg::listenerGetsItLiveAndQueueIsDeleted_data()
{
    QTest::addColumn<bool>("inThisProcess");
    QTest::newRow("receiver in this process") << true;
    QTest::newRow("receiver in another process") << false;
}

void TestZMsg::listenerGetsItLiveAndQueueIsDeleted()
{
    QFETCH(bool, inThisProcess);
    const QString path = queueFile(App);
    // The content is no valid record, as the queue is to be deleted here and not delivered.
    writeFile(path, "PENDING");
    std::unique_ptr<QCopChannel> receiver;
    QProcess *peer = nullptr;
    if (inThisProcess) {
        receiver = std::make_unique<QCopChannel>(QString::fromUtf8(App));
    } else {
        peer = startPeer({ QStringLiteral("listen"), QString::fromUtf8(App) }, "ready");
        QVERIFY(peer);
        // The listener in the other process must be visible from here, or the message would be
        // queued.
        QVERIFY(QCopChannel::isRegistered(QString::fromUtf8(App)));
    }
    std::unique_ptr<QSignalSpy> spy;
    if (receiver)
        spy = std::make_unique<QSignalSpy>(receiver.get(), &QCopChannel::received);

    ZMsg msg(App, "open(int)", false);
    msg << qint32 { 3 };
    msg.send();

    // Checked before the event loop runs again, so the queue must be gone by the time send()
    // returns.
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_tap.drain());
    QCOMPARE(m_tap.on(QString::fromUtf8(App)).size(), 1);
    QCOMPARE(m_tap.on(QString::fromUtf8(App)).first().data, be32(3));
    if (spy) {
        QTRY_COMPARE(spy->size(), 1);
        QCOMPARE(spy->first().at(0).toByteArray(), QByteArray("open(int)"));
        QCOMPARE(spy->first().at(1).toByteArray(), be32(3));
    } else {
        QTRY_VERIFY(peer->canReadLine());
        // The peer prints the data as hex, so the qint32 3 shows as 00000003.
        QCOMPARE(peer->readLine().trimmed(), QByteArray("got open(int) 00000003"));
    }
}

void TestZMsg::sendLocalReachesOnlyThisProcess()
{
    const QString path = queueFile(App);
    writeFile(path, "PENDING");
    QCopChannel receiver(QString::fromUtf8(App));
    QSignalSpy spy(&receiver, &QCopChannel::received);

    ZMsg msg(App, "open(int)", true);
    msg << qint32 { 3 };
    msg.send();

    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(1).toByteArray(), be32(3));
    QVERIFY(!QFile::exists(path));
    // Anything another process could receive goes through the daemon, which the tap watches.
    QVERIFY(m_tap.drain());
    QVERIFY(m_tap.on(QString::fromUtf8(App)).isEmpty());
    // Counted again after drain() has run the event loop, so a second delivery by way of the bus
    // would show.
    QCOMPARE(spy.size(), 1);
}

void TestZMsg::lockedQueueDropsMessage_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("nobody listening") << false;
    QTest::newRow("receiver listening") << true;
}

// The lock wins in both rows: the message is neither appended nor sent live, even with a receiver
// at hand, and the queue keeps its old content.
void TestZMsg::lockedQueueDropsMessage()
{
    QFETCH(bool, listening);
    const QString path = queueFile(App);
    writeFile(path, "PENDING");
    // Returns once the peer has reported "locked", so the lock is held before the message is sent.
    QVERIFY(startPeer({ QStringLiteral("lock"), path }, "locked"));
    std::unique_ptr<QCopChannel> receiver;
    std::unique_ptr<QSignalSpy> spy;
    if (listening) {
        receiver = std::make_unique<QCopChannel>(QString::fromUtf8(App));
        spy = std::make_unique<QSignalSpy>(receiver.get(), &QCopChannel::received);
    }

    ZMsg msg(App, "open(int)", false);
    msg << qint32 { 3 };
    msg.send();

    QCOMPARE(readFile(path), QByteArray("PENDING"));
    QVERIFY(m_tap.drain());
    QVERIFY(m_tap.on(QString::fromUtf8(App)).isEmpty());
    if (spy)
        QCOMPARE(spy->size(), 0);
}

void TestZMsg::bareApplicationPrefixUsesPlainQueueName()
{
    ZMsg msg(Ezx::Wire::ApplicationChannelPrefix, "ping()", false);
    msg.send();
    // Nothing follows the prefix, so the file name ends at its dash. The listing also proves that
    // no second file was made.
    QCOMPARE(QDir(tmpDir()).entryList(QDir::Files), QStringList { QStringLiteral("qcop-msg-") });
    QCOMPARE(readFile(tmpDir() + QStringLiteral("/qcop-msg-")),
        record(Ezx::Wire::ApplicationChannelPrefix, "ping()", QByteArray()));
}

void TestZMsg::otherChannelsGoLiveWithoutTouchingTmp_data()
{
    QTest::addColumn<QByteArray>("channel");
    QTest::newRow("launcher") << QByteArray(Ezx::Wire::LauncherChannel);
    // This row and the next show that the prefix has to match with its slash and in the same case
    // before a message is queued.
    QTest::newRow("prefix without its slash") << QByteArray("EZX/Application");
    QTest::newRow("prefix in other case") << QByteArray("ezx/application/zmsgtest");
    QTest::newRow("null channel") << QByteArray();
}

void TestZMsg::otherChannelsGoLiveWithoutTouchingTmp()
{
    QFETCH(QByteArray, channel);
    const QStringList before = QDir(tmpDir()).entryList(QDir::AllEntries | QDir::Hidden);
    // The folder's time also gives away a file that was created and removed again, which the
    // listing alone would miss.
    const QDateTime changedBefore = QFileInfo(tmpDir()).lastModified();

    ZMsg msg(channel, "launchApp", false);
    msg << AlarmId;
    msg.send();

    QVERIFY(m_tap.drain());
    const QList<BusTap::Seen> seen = m_tap.on(QString::fromUtf8(channel));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().message, QStringLiteral("launchApp"));
    // A UUID goes out as its 16 bytes in written order, with no length before them.
    QCOMPARE(seen.first().data.toHex(' '),
        QByteArray("6a ff 76 18 c9 40 48 d9 ad 3b 31 06 d9 a8 84 c2"));
    QCOMPARE(QDir(tmpDir()).entryList(QDir::AllEntries | QDir::Hidden), before);
    QCOMPARE(QFileInfo(tmpDir()).lastModified(), changedBefore);
}

void TestZMsg::namesLeavingTmpAreSentLive_data()
{
    QTest::addColumn<QByteArray>("channel");
    // Put after "qcop-msg-" this would lead through tmp/qcop-msg-a up two levels to a file
    // "outside" next to tmp.
    QTest::newRow("climbs out of tmp") << QByteArray("EZX/Application/a/../../outside");
    QTest::newRow("sub folder") << QByteArray("EZX/Application/a/b");
    QTest::newRow("leading slash") << QByteArray("EZX/Application//outside");
    // "qcop-msg-.." would be an ordinary file name, yet this name and the single dot are sent live
    // too.
    QTest::newRow("dot dot") << QByteArray("EZX/Application/..");
    QTest::newRow("dot") << QByteArray("EZX/Application/.");
}

void TestZMsg::namesLeavingTmpAreSentLive()
{
    QFETCH(QByteArray, channel);
    // Folders that would let an unchecked name land somewhere.
    QVERIFY(QDir(tmpDir()).mkpath(QStringLiteral("qcop-msg-a")));
    QVERIFY(QDir(tmpDir()).mkpath(QStringLiteral("qcop-msg-")));

    ZMsg msg(channel, "open()", false);
    msg.send();

    // The two folders made above do not count, as filesUnder() lists files only.
    QCOMPARE(filesUnder(m_root->path()), QStringList());
    QVERIFY(m_tap.drain());
    QCOMPARE(m_tap.on(QString::fromUtf8(channel)).size(), 1);
}

void TestZMsg::envelopeWithoutSendDeliversNothing()
{
    QCopChannel launcher(QString::fromLatin1(Ezx::Wire::LauncherChannel));
    QSignalSpy spy(&launcher, &QCopChannel::received);
    {
        // Both envelopes hold data when the block ends, so their destructors run before the
        // checks. Sending is left to send(): neither a queue file nor a live message may appear.
        ZMsg queued(App, "open(int)", false);
        queued << qint32 { 1 };
        ZMsg live(Ezx::Wire::LauncherChannel, "launchApp", false);
        live << AlarmId;
    }
    QVERIFY(m_tap.drain());
    QVERIFY(m_tap.seen.isEmpty());
    QCOMPARE(spy.size(), 0);
    QCOMPARE(filesUnder(m_root->path()), QStringList());
}

SORBENIX_TEST_GUILESS_MAIN(TestZMsg)
#include "tst_zmsg.moc"
