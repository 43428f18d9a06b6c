#include "qcopchannel.h"
#include "qcopchannelwatcher.h"
#include "testmain.h"

#include "busname.h"
#include "qcopbus.h"
#include "shell.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Milliseconds for one wait, not for a whole test; the QTRY macros keep their own limit.
constexpr int Timeout = 10000;

// A qcoppeer process: another program on the bus.
class Peer
{
public:
    // Returns before the program is up. A signal sent before the peer listens is lost to it, so
    // call ready() before sending.
    explicit Peer(const QStringList &args,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(env);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            // An unfinished line stays in the QProcess until its newline arrives, so m_lines holds
            // whole lines only, without the newline.
            while (m_process.canReadLine())
                m_lines.append(QString::fromUtf8(m_process.readLine()).chopped(1));
        });
        m_process.start(QStringLiteral(QCOPPEER), args);
    }
    // Closing stdin makes the peer read end of file and leave its event loop in the normal way;
    // kill() is for one that has not finished after 10 seconds. The last wait collects a killed
    // process and returns at once for one that has already ended.
    ~Peer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(Timeout))
            m_process.kill();
        m_process.waitForFinished(Timeout);
    }

    // Counts the lines printed since the peer started, so one that is already there satisfies the
    // wait at once. qWaitFor runs the event loop meanwhile, which fills m_lines and also delivers
    // messages to the receivers of this process.
    bool waitFor(const QString &line, int times = 1)
    {
        return QTest::qWaitFor([&] { return count(line) >= times; }, Timeout);
    }
    bool ready() { return waitFor(QStringLiteral("ready")); }
    // Runs one stdin command and waits until the peer has carried it out.
    bool command(const QStringList &fields)
    {
        const QString done = QLatin1String("done ") + fields.value(0);
        // Taken before writing, so that a repeated verb waits for its own answer: with one "done
        // send" already printed, the second send waits for two.
        const int before = count(done);
        m_process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
        return waitFor(done, before + 1);
    }
    int count(const QString &line) const { return int(m_lines.count(line)); }
    QStringList lines() const { return m_lines; }
    // Takes the text out of the process's buffer, so a second call returns only what was written
    // since.
    QByteArray errors() { return m_process.readAllStandardError(); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    // The first entry is "ready", which is why tests compare from mid(1) on.
    QStringList m_lines;
};

// Channels of this test process, apart from those of tests that run beside it on the bus.
QString ch(const QString &name)
{
    return QLatin1String("test") + QString::number(QCoreApplication::applicationPid())
        + QLatin1Char('/') + name;
}

// Has to match the line qcoppeer prints, character by character. With empty data the line still
// ends in the space before the hex field.
QString got(const QString &channel, const QString &msg, const QByteArray &data = QByteArray())
{
    return QLatin1String("got ") + channel + QLatin1Char(' ') + msg + QLatin1Char(' ')
        + QLatin1String(data.toHex());
}

// Messages one receiver saw, as "msg:hexdata".
struct Log
{
    explicit Log(QCopChannel *receiver)
    {
        // The connection keeps this Log's address and lasts as long as the receiver, so a Log must
        // not be moved, nor destroyed while messages can still be delivered to the receiver.
        QObject::connect(receiver, &QCopChannel::received,
            [this](const QByteArray &msg, const QByteArray &data) {
                seen.append(QString::fromUtf8(msg + ':' + data.toHex()));
            });
    }
    QStringList seen;
};

} // namespace

// Takes raw D-Bus signals.
class SignalSink : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Keeps the whole message, since the sender, path and signature are checked later. A signal
    // without arguments gives an empty string here instead of an out-of-range access.
    void take(const QDBusMessage &message)
    {
        // Other tests may speak QCop on the same bus.
        if (message.arguments().value(0).toString() == channel)
            seen.append(message);
    }

public:
    // Set this before the messages of interest are sent; others are dropped on arrival.
    QString channel;
    QList<QDBusMessage> seen;
};

class TestQCopChannel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void isRegisteredFollowsOtherProcesses();
    void watcherFollowsWithoutAsking();
    void sendReachesEveryProcessOnItsChannel_data();
    void sendReachesEveryProcessOnItsChannel();
    void sendOnlyReachesTheRightChannel();
    void sendLocallyStaysInProcess();
    void orderAndExactlyOnceInSender();
    void deletedReceiverIsNotCalled();
    void dbusSendReachesReceivers();
    void sentMessageIsAPlainDBusSignal();
    void withoutSessionBus();
    void registeredBeforeAnyWayOut_data();
    void registeredBeforeAnyWayOut();
    void batchLooksAtTheBusOnce();
};

void TestQCopChannel::initTestCase()
{
    // A failure in initTestCase() makes QTest skip the other test functions, so they do not each
    // fail for want of a bus.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run inside dbus-run-session");
}

// The watcher's answer follows receivers here and in other processes, including one that was
// there before the watcher, and one that queued for the name and takes it over.
void TestQCopChannel::watcherFollowsWithoutAsking()
{
    const QString channel = ch("watchedname");
    Peer first({ channel });
    QVERIFY(first.ready());
    QCopChannelWatcher watch(channel);
    // Attached after the watcher is built, yet the first change to registered is counted below, so
    // that change has to come later, from the event loop.
    QSignalSpy changes(&watch, &QCopChannelWatcher::registeredChanged);
    QTRY_VERIFY(watch.isRegistered());
    QCOMPARE(watch.channel(), channel);

    Peer second({ channel });
    QVERIFY(second.ready());
    // The name passes from the first peer to the queued second one. The channel stays registered
    // throughout, so this must not count as a change.
    first.process().kill();
    QVERIFY(first.process().waitForFinished(Timeout));
    second.process().kill();
    QVERIFY(second.process().waitForFinished(Timeout));
    QTRY_VERIFY(!watch.isRegistered());
    {
        QCopChannel local(channel);
        QTRY_VERIFY(watch.isRegistered());
    }
    QTRY_VERIFY(!watch.isRegistered());
    // On with the first peer, off after the second, on and off again with the local receiver: 4. A
    // signal for the takeover would make it more.
    QCOMPARE(changes.count(), 4);
}

void TestQCopChannel::isRegisteredFollowsOtherProcesses()
{
    const QString channel = ch("registered");
    QVERIFY(!QCopChannel::isRegistered(channel));
    {
        QCopChannel local(channel);
        QVERIFY(QCopChannel::isRegistered(channel));
    }
    QTRY_VERIFY(!QCopChannel::isRegistered(channel));

    Peer first({ channel });
    QVERIFY(first.ready());
    QVERIFY(QCopChannel::isRegistered(channel));
    {
        // Several asked at once: each answer in its place, another process's and our own.
        QCopChannel local(ch("ours"));
        QCOMPARE(QCopChannel::areRegistered({ ch("nobody's"), channel, ch("ours") }),
            (QList<bool> { false, true, true }));
    }
    QVERIFY(first.command({ "drop", channel }));
    QTRY_VERIFY(!QCopChannel::isRegistered(channel));
    QVERIFY(first.command({ "listen", channel }));
    QVERIFY(QCopChannel::isRegistered(channel));

    // A second listener queues for the name and takes it over when the first is killed.
    Peer second({ channel });
    QVERIFY(second.ready());
    first.process().kill();
    QVERIFY(first.process().waitForFinished(Timeout));
    QVERIFY(QCopChannel::isRegistered(channel));
    QVERIFY(second.command({ "registered", channel }));
    QCOMPARE(second.count("registered " + channel + " 1"), 1);
    second.process().kill();
    QVERIFY(second.process().waitForFinished(Timeout));
    QTRY_VERIFY(!QCopChannel::isRegistered(channel));
}

void TestQCopChannel::sendReachesEveryProcessOnItsChannel_data()
{
    QTest::addColumn<QString>("channel");
    QTest::newRow("plain") << ch("send");
    QTest::newRow("apostrophe") << ch("it's");
    QTest::newRow("non-ASCII") << ch(QString::fromUtf8("ma\xc3\xb1"
                                                       "ana"));
    QTest::newRow("empty") << "";
    // Longer than a match rule may be: every QCop message reaches the process and is sorted
    // there.
    QTest::newRow("longer than a match rule") << ch("") + QString(1100, QLatin1Char('x'));
}

void TestQCopChannel::sendReachesEveryProcessOnItsChannel()
{
    QFETCH(QString, channel);
    QCopChannel receiver(channel);
    Log log(&receiver);
    Peer a({ channel });
    Peer b({ channel });
    QVERIFY(a.ready());
    QVERIFY(b.ready());

    // Starts and ends with zero bytes, so treating the data as a C string would lose some of it.
    const QByteArray data = QByteArray::fromHex("0000002a00");
    QCopChannel::send(channel, "hello(int)", data);
    QCopChannel::send(channel, "end()");
    // D-Bus keeps the order of one sender's messages, so once "end()" is there, "hello(int)" has
    // arrived too or never will.
    QVERIFY(a.waitFor(got(channel, "end()")));
    QVERIFY(b.waitFor(got(channel, "end()")));
    QTRY_COMPARE(log.seen.size(), 2);
    QCOMPARE(log.seen, QStringList({ "hello(int):0000002a00", "end():" }));
    QCOMPARE(
        a.lines().mid(1), QStringList({ got(channel, "hello(int)", data), got(channel, "end()") }));
    QCOMPARE(b.lines().mid(1), a.lines().mid(1));

    // And the other way: what a peer sends reaches this process and the other peer.
    QVERIFY(a.command({ "send", channel, "back()", "01" }));
    QVERIFY(b.waitFor(got(channel, "back()", "\x01")));
    QTRY_COMPARE(log.seen.size(), 3);
    QCOMPARE(log.seen.last(), QStringLiteral("back():01"));
}

void TestQCopChannel::sendOnlyReachesTheRightChannel()
{
    // Each of "righ", "right" and "right/sub" begins with the one before it, so matching by prefix
    // instead of by the whole name would show up.
    Peer peer({ ch("right"), ch("right/sub") });
    QVERIFY(peer.ready());
    QCopChannel near(ch("righ"));
    Log nearLog(&near);
    // What the daemon brings to this process at all: only channels it listens on.
    QSignalSpy arrived(Ezx::QCopBus::instance(), &Ezx::QCopBus::messageReceived);
    QCopChannel::send(ch("right"), "one()");
    QCopChannel::send(ch("nobody"), "two()");
    QCopChannel::send(ch("right/sub"), "three()");
    // This is the last of the three sent, so the peer's list is complete up to here and can be
    // compared as a whole.
    QVERIFY(peer.waitFor(got(ch("right/sub"), "three()")));
    QCOMPARE(peer.lines(),
        QStringList({ "ready", got(ch("right"), "one()"), got(ch("right/sub"), "three()") }));
    QCopChannel::send(ch("righ"), "four()");
    QTRY_COMPARE(nearLog.seen, QStringList({ "four():" }));
    // Had any of the three earlier messages been brought to this process, it would have come
    // before "four()" and raised the count.
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(arrived.at(0).at(0).toString(), ch("righ"));
}

void TestQCopChannel::sendLocallyStaysInProcess()
{
    const QString channel = ch("local");
    Peer peer({ channel });
    QVERIFY(peer.ready());
    QCopChannel receiver(channel);
    Log log(&receiver);

    QCopChannel::sendLocally(channel, "inside()", "x");
    // Delivered from the event loop, never inside the sender's call.
    QVERIFY(log.seen.isEmpty());
    QTRY_COMPARE(log.seen, QStringList({ "inside():78" }));

    QCopChannel::send(channel, "marker()");
    QVERIFY(peer.waitFor(got(channel, "marker()")));
    // "marker()" was sent after "inside()", so a copy that had gone out on the bus would have been
    // printed by now.
    QCOMPARE(peer.count(got(channel, "inside()", "x")), 0);

    // A peer's sendLocally stays in the peer.
    QVERIFY(peer.command({ "local", channel, "theirs()", "02" }));
    QVERIFY(peer.waitFor(got(channel, "theirs()", "\x02")));
    QVERIFY(peer.command({ "send", channel, "marker2()" }));
    // "inside()", "marker()" and "marker2()" make three; "theirs()" would have taken the third
    // place.
    QTRY_COMPARE(log.seen.size(), 3);
    QCOMPARE(log.seen.at(2), QStringLiteral("marker2():"));
}

void TestQCopChannel::orderAndExactlyOnceInSender()
{
    const QString channel = ch("order");
    QCopChannel first(channel);
    QCopChannel second(channel);
    QCopChannel other(ch("order2"));
    QStringList seen;
    connect(&first, &QCopChannel::received,
        [&](const QByteArray &msg) { seen.append("first " + QString::fromUtf8(msg)); });
    connect(&second, &QCopChannel::received,
        [&](const QByteArray &msg) { seen.append("second " + QString::fromUtf8(msg)); });
    QSignalSpy otherSpy(&other, &QCopChannel::received);

    // Receivers on one channel are called in the order they were created, and one message reaches
    // both before the next: "first m0()", "second m0()", "first m1()" and so on, 102 entries with
    // "end()".
    QStringList expected;
    for (int i = 0; i < 50; ++i) {
        const QByteArray msg = "m" + QByteArray::number(i) + "()";
        QCopChannel::send(channel, msg);
        expected << "first " + QString::fromUtf8(msg) << "second " + QString::fromUtf8(msg);
    }
    QCopChannel::send(channel, "end()");
    expected << "first end()"
             << "second end()";
    // Waits for at least the expected number, so that a surplus entry ends the wait and is then
    // reported by the comparison of the lists.
    QTRY_VERIFY(seen.size() >= expected.size());
    // A second copy of anything would have arrived before "end()" came back: same sender,
    // same bus, in order.
    QCoreApplication::processEvents();
    QCOMPARE(seen, expected);
    QCOMPARE(otherSpy.count(), 0);
}

void TestQCopChannel::deletedReceiverIsNotCalled()
{
    const QString channel = ch("deleted");
    // Creation order matters: early has to be called before victim, and late after it to show that
    // the delivery carries on past the deleted receiver.
    auto early = std::make_unique<QCopChannel>(channel);
    auto victim = std::make_unique<QCopChannel>(channel);
    auto late = std::make_unique<QCopChannel>(channel);
    QSignalSpy victimSpy(victim.get(), &QCopChannel::received);
    QSignalSpy lateSpy(late.get(), &QCopChannel::received);
    // The first receiver's slot deletes the second while the message is being handed out.
    connect(early.get(), &QCopChannel::received, [&] { victim.reset(); });

    // Both ways of sending are covered. The victim goes during whichever message is handed out
    // first; for the other one the reset() does nothing.
    QCopChannel::sendLocally(channel, "one()");
    QCopChannel::send(channel, "two()");
    QTRY_COMPARE(lateSpy.count(), 2);
    QCOMPARE(victimSpy.count(), 0);

    // Deleted after sending, before the event loop ran: not called either.
    auto gone = std::make_unique<QCopChannel>(channel);
    bool called = false;
    connect(gone.get(), &QCopChannel::received, [&] { called = true; });
    QCopChannel::sendLocally(channel, "three()");
    gone.reset();
    // The count of 3 shows that "three()" really was handed out, so the flag checked next is not
    // false merely because nothing had happened yet.
    QTRY_COMPARE(lateSpy.count(), 3);
    QVERIFY(!called);
}

void TestQCopChannel::dbusSendReachesReceivers()
{
    // A channel of this test's own: other tests may listen on "/hardkey/bc" at the same time.
    const QString channel = ch("hardkey/bc");
    QCopChannel keys(channel);
    QSignalSpy spy(&keys, &QCopChannel::received);
    // Blocks without running the event loop, so the signal is taken in by the QTRY below.
    // dbus-send reads the bytes as decimal: 16 and 53 are 0x10 and 0x35, which gives
    // 0000103500000001.
    const int rc = QProcess::execute("dbus-send",
        { "--session", "--type=signal", "/ezx/QCop", "ezx.QCop.Message", "string:" + channel,
            "string:keyMsg(int,int)", "array:byte:0,0,16,53,0,0,0,1" });
    QCOMPARE(rc, 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("keyMsg(int,int)"));
    QCOMPARE(spy.at(0).at(1).toByteArray(), QByteArray::fromHex("0000103500000001"));

    // A signal with another signature is not a QCop message.
    QCOMPARE(
        QProcess::execute("dbus-send",
            { "--session", "--type=signal", "/ezx/QCop", "ezx.QCop.Message", "string:" + channel }),
        0);
    // Sent after the malformed signal, which would hold the second place in the spy had it been
    // accepted.
    QCopChannel::send(channel, "end()");
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toByteArray(), QByteArray("end()"));
}

void TestQCopChannel::sentMessageIsAPlainDBusSignal()
{
    // Watch from a connection of our own, as any D-Bus tool would.
    QDBusConnection watcher
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
    QVERIFY(watcher.isConnected());
    SignalSink sink;
    // The empty service name accepts any sender. This overload of connect() takes its slot as a
    // string, so the receiver has to be a QObject class with a declared slot.
    QVERIFY(watcher.connect(
        QString(), "/ezx/QCop", "ezx.QCop", "Message", &sink, SLOT(take(QDBusMessage))));

    const QString channel = ch("watched");
    sink.channel = channel;
    QVERIFY(!watcher.interface()->isServiceRegistered(Ezx::qcopBusName(channel)));
    QString owner;
    {
        QCopChannel receiver(channel);
        // The owner is the unique name of a connection, which is also what a received signal
        // carries as its sender, so the two can be compared below.
        owner = watcher.interface()->serviceOwner(Ezx::qcopBusName(channel));
        QVERIFY(!owner.isEmpty());
        QCopChannel::send(channel, "shown(int)", QByteArray::fromHex("00000007"));
        QTRY_VERIFY(!sink.seen.isEmpty());
    }
    const QDBusMessage m = sink.seen.first();
    // Sent by the connection that holds the channel's name: this process.
    QCOMPARE(m.service(), owner);
    QCOMPARE(m.path(), QStringLiteral("/ezx/QCop"));
    QCOMPARE(m.interface(), QStringLiteral("ezx.QCop"));
    QCOMPARE(m.member(), QStringLiteral("Message"));
    QCOMPARE(m.type(), QDBusMessage::SignalMessage);
    // Two strings and an array of bytes: channel, message and data.
    QCOMPARE(m.signature(), QStringLiteral("ssay"));
    QCOMPARE(m.arguments().at(0).toString(), channel);
    QCOMPARE(m.arguments().at(1).toString(), QStringLiteral("shown(int)"));
    QCOMPARE(m.arguments().at(2).toByteArray(), QByteArray::fromHex("00000007"));
    QTRY_VERIFY(!watcher.interface()->isServiceRegistered(Ezx::qcopBusName(channel)));
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
}

void TestQCopChannel::withoutSessionBus()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An address that leads nowhere, for the peer only; this process stays on its bus.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ezx-test-bus");
    // D-Bus autolaunch looks for a bus through the X display, so that way is closed as well.
    env.remove("DISPLAY");
    Peer alone({ ch("alone") }, env);
    QVERIFY(alone.ready());
    QVERIFY(alone.command({ "send", ch("alone"), "sent()", "01" }));
    QVERIFY(alone.command({ "local", ch("alone"), "local()", "02" }));
    QVERIFY(alone.waitFor(got(ch("alone"), "local()", "\x02")));
    // Without a bus, send() still reaches the sender's own receivers, and just once. "local()" was
    // sent later and has arrived, so the count is final.
    QCOMPARE(alone.count(got(ch("alone"), "sent()", "\x01")), 1);
    QVERIFY(alone.command({ "registered", ch("alone") }));
    QVERIFY(alone.command({ "registered", ch("elsewhere") }));
    QVERIFY(alone.command({ "listen", ch("later") }));
    QVERIFY(alone.command({ "send", ch("later"), "late()" }));
    QVERIFY(alone.waitFor(got(ch("later"), "late()")));
    // The peer answers from its own receivers here: 1 for the channel it listens on, 0 for one it
    // does not.
    QCOMPARE(alone.count("registered " + ch("alone") + " 1"), 1);
    QCOMPARE(alone.count("registered " + ch("elsewhere") + " 0"), 1);

    alone.process().closeWriteChannel();
    QVERIFY(alone.process().waitForFinished(Timeout));
    QCOMPARE(alone.process().exitCode(), 0);
    const QByteArray errors = alone.errors();
    // One warning for the whole run, although receivers, sends and lookups all wanted the bus.
    QCOMPARE(errors.count("No D-Bus session bus"), 1);
    QVERIFY(!QCopChannel::isRegistered(ch("alone")));
}

// Every way another process can learn that this one listens finds the channel registered: a
// receiver outside a batch is registered when its constructor returns; inside one the answers
// are awaited before the batch ends, a line is printed or a program is started.
void TestQCopChannel::registeredBeforeAnyWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("no batch: the constructor") << "constructor";
    QTest::newRow("the batch's end") << "end";
    QTest::newRow("a printed line") << "print";
    QTest::newRow("a program started") << "program";
    QTest::newRow("asked for by name") << "await";
}

void TestQCopChannel::registeredBeforeAnyWayOut()
{
    QFETCH(QString, way);
    Ezx::QCopBus *bus = Ezx::QCopBus::instance();
    // Seen from another connection, as another process sees it.
    QDBusConnection other
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    QVERIFY(other.isConnected());
    const auto seen = [&](const QString &channel) {
        return other.interface()->isServiceRegistered(Ezx::qcopBusName(channel)).value();
    };
    const QStringList channels { ch("out/1"), ch("out/2") };
    QTemporaryDir root;
    const QByteArray program = "/tmp/said";
    if (way == QLatin1String("program")) {
        QVERIFY(root.isValid());
        qputenv("EZX_ROOT", root.path().toLocal8Bit());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("tmp")));
        QFile script(root.path() + QLatin1String(program));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    std::vector<std::unique_ptr<QCopChannel>> receivers;
    auto batch = way == QLatin1String("constructor")
        ? nullptr
        : std::make_unique<QCopChannel::RegistrationBatch>();
    for (const QString &channel : channels)
        receivers.push_back(std::make_unique<QCopChannel>(channel));
    // In a batch, asked for without waiting for each answer.
    QCOMPARE(bus->unansweredRegistrations(), batch ? 2 : 0);
    if (way == QLatin1String("end"))
        batch.reset();
    else if (way == QLatin1String("print"))
        qInfo("listening");
    else if (way == QLatin1String("program"))
        QCOMPARE(Ezx::Shell::run(QString::fromLatin1(program)), 0);
    else if (way == QLatin1String("await"))
        QCopChannel::awaitRegistrations();
    QCOMPARE(bus->unansweredRegistrations(), 0);
    for (const QString &channel : channels)
        QVERIFY2(seen(channel), qPrintable(channel));
    batch.reset();
    receivers.clear();
    QTRY_VERIFY(!seen(channels.first()));
    qunsetenv("EZX_ROOT");
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

// Inside a batch the questions about other processes' channels are answered from one look at
// the bus; once it ends they are asked afresh.
void TestQCopChannel::batchLooksAtTheBusOnce()
{
    const QString channel = ch("looked-at");
    Peer peer({ channel });
    QVERIFY(peer.ready());
    {
        const QCopChannel::RegistrationBatch batch;
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(!QCopChannel::isRegistered(ch("nobody")));
        QVERIFY(peer.command({ "drop", channel }));
        // Nothing this process handled since told it otherwise.
        QVERIFY(QCopChannel::isRegistered(channel));
    }
    QTRY_VERIFY(!QCopChannel::isRegistered(channel));
    // The next batch looks again.
    const QCopChannel::RegistrationBatch next;
    QVERIFY(!QCopChannel::isRegistered(channel));
}

SORBENIX_TEST_GUILESS_MAIN(TestQCopChannel)
#include "tst_qcopchannel.moc"
