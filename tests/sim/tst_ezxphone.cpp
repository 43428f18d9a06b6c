// The real ezxphone binary, each run with its own device root, on a session bus of its own.

#include "messagedata.h"
#include "testmain.h"
#include "testprogram.h"
#include "zmsg.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <unistd.h>

using TestSupport::ints;
using TestSupport::Program;

namespace {

// The same id stands in the menu dump that serveActsAsThePlatform() writes; the two must agree for
// the simulator to answer "Alarm".
const QUuid AlarmId(QStringLiteral("{6aff7618-c940-48d9-ad3b-3106d9a884c2}"));

// Asks the bus itself, so names held by another process are seen too. The call waits for the
// reply.
bool nameHasOwner(const QString &name)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

} // namespace

// Each test runs the program in one of two ways: run() waits for its end and gives the exit code,
// start() leaves it running and hands back a Program to read from. Both point it at the device
// root made by init(). The test process is on the same bus and plays the other side, as receiver
// or sender.
class TestEzxPhone : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void serveOwnsThePlatformChannels();
    void serveActsAsThePlatform();
    void watchPrintsWithoutRegistering();
    void sliderSetsStateAndTellsApplications_data();
    void sliderSetsStateAndTellsApplications();
    void keypadLockSetsStateAndTellsApplications();
    void bluetoothFollowsWithItsMarker_data();
    void bluetoothFollowsWithItsMarker();
    void hardkeyReachesReceiver_data();
    void hardkeyReachesReceiver();
    void notifyReachesReceiver_data();
    void notifyReachesReceiver();
    void appStartTakesItsQueueAndStops();
    void badArgumentsExit2_data();
    void badArgumentsExit2();
    void withoutBusExit1_data();
    void withoutBusExit1();
    void recordWritesOnlyItsFile_data();
    void recordWritesOnlyItsFile();
    void helpOnEveryVerb_data();
    void helpOnEveryVerb();
    void fileAndBusTextIsShownEscaped();

private:
    QProcessEnvironment environment() const;
    int run(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr,
        const QProcessEnvironment &env = QProcessEnvironment());
    Program *start(const QStringList &args);
    QString phonePath(const QString &path) const { return m_root->path() + path; }

    std::unique_ptr<QTemporaryDir> m_root;
    // Holds the programs that start() launched. They are kept by pointer, so a Program that a test
    // holds stays valid when the vector grows.
    std::vector<std::unique_ptr<Program>> m_children;
};

// If this fails, Qt Test runs none of the test functions; without a bus or the program each of
// them would fail for the same reason.
void TestEzxPhone::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
}

void TestEzxPhone::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The marker file, the message queue and the menu dump used below all lie in the phone's /tmp.
    QVERIFY(QDir(m_root->path()).mkdir(QStringLiteral("tmp")));
    // Set in the test process as well, because ZMsg queues a message from here and the file has to
    // land in this test's root.
    qputenv("EZX_ROOT", QFile::encodeName(m_root->path()));
}

// The programs are stopped before the root goes: destroying the QTemporaryDir deletes the folder
// they were given.
void TestEzxPhone::cleanup()
{
    for (const auto &child : m_children)
        child->stop();
    m_children.clear();
    qunsetenv("EZX_ROOT");
    m_root.reset();
}

// Starts from the whole system environment, so that a child also inherits the address of the
// session bus, and adds the device root of this test.
QProcessEnvironment TestEzxPhone::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_ROOT"), m_root->path());
    return env;
}

int TestEzxPhone::run(
    const QStringList &args, QByteArray *out, QByteArray *err, const QProcessEnvironment &env)
{
    QProcess process;
    // An empty environment, the default argument, stands for environment(). A caller that wants
    // something else passes a changed copy of it, as withoutBusExit1() does.
    process.setProcessEnvironment(env.isEmpty() ? environment() : env);
    return TestSupport::runToEnd(process, QStringLiteral(EZXPHONE), args, out, err);
}

// Returns as soon as the process is up, which says nothing about its channels; callers wait for a
// registered channel or a printed line before they send to it. The result is null if the program
// did not start within five seconds. m_children owns it, and cleanup() stops it.
Program *TestEzxPhone::start(const QStringList &args)
{
    auto child = std::make_unique<Program>();
    child->process.setProcessEnvironment(environment());
    child->process.start(QStringLiteral(EZXPHONE), args);
    if (!child->process.waitForStarted(5000))
        return nullptr;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void TestEzxPhone::serveOwnsThePlatformChannels()
{
    Program *serve = start({ QStringLiteral("serve") });
    QVERIFY(serve);
    // The bus name is the channel name with its slashes written as "_2f", the code of '/', since
    // D-Bus names cannot hold a slash: "/hardkey/bc" becomes "c_2fhardkey_2fbc" after "ezx.QCop.".
    QTRY_VERIFY_WITH_TIMEOUT(nameHasOwner(QStringLiteral("ezx.QCop.c_2fhardkey_2fbc")), 10000);
    // The server listens on its channels one after another.
    for (const char *channel : { Ezx::Wire::NotificationChannel, Ezx::Wire::SystemChannel,
             Ezx::Wire::LauncherChannel, Ezx::Wire::PlatformServerChannel })
        QTRY_VERIFY2_WITH_TIMEOUT(
            QCopChannel::isRegistered(QLatin1String(channel)), channel, 10000);

    // The phone starts at rest, with its phone application.
    QByteArray out;
    QCOMPARE(run({ QStringLiteral("state") }, &out), 0);
    QVERIFY2(out.contains("Slider = 1\n"), out);
    QVERIFY2(out.contains("PhonePid = 4242\n"), out);

    // One simulator per bus.
    QByteArray err;
    // Run while the first simulator still holds its channels: the second one has to give up with
    // exit code 1 and leave the first in place.
    QCOMPARE(run({ QStringLiteral("serve") }, nullptr, &err), 1);
    QVERIFY2(err.contains("another simulator"), err);

    // NormalExit shows that the program handled the termination signal and ended by itself; a
    // process killed by the signal would report CrashExit. The name may vanish from the bus a
    // moment later, hence the retry.
    serve->process.terminate();
    QVERIFY(serve->process.waitForFinished(5000));
    QCOMPARE(serve->process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(serve->process.exitCode(), 0);
    QTRY_VERIFY(!nameHasOwner(QStringLiteral("ezx.QCop.c_2fhardkey_2fbc")));
}

void TestEzxPhone::serveActsAsThePlatform()
{
    // The menu dump is written and closed before the simulator starts, so the entry is complete
    // whenever it is looked up.
    QFile dump(phonePath(QStringLiteral("/tmp/AMmenu")));
    QVERIFY(dump.open(QIODevice::WriteOnly));
    dump.write("[6aff7618-c940-48d9-ad3b-3106d9a884c2]\nName = Alarm\nType = 0\n");
    dump.close();
    Program *serve = start({ QStringLiteral("serve") });
    QVERIFY(serve);
    // The launcher channel must be served before launchApp goes out below, and notes must be
    // registered before killall can reach it.
    QTRY_VERIFY_WITH_TIMEOUT(
        QCopChannel::isRegistered(QLatin1String(Ezx::Wire::LauncherChannel)), 10000);
    Program *notes
        = start({ QStringLiteral("app"), QStringLiteral("start"), QStringLiteral("notes") });
    QVERIFY(notes);
    QTRY_VERIFY_WITH_TIMEOUT(
        QCopChannel::isRegistered(QStringLiteral("EZX/Application/notes")), 10000);

    // The payload is the id as QDataStream writes it, and the simulator prints it back in its text
    // form, followed by the name from the dump.
    QByteArray uuid;
    QDataStream uuidOut(&uuid, QIODevice::WriteOnly);
    uuidOut << AlarmId;
    QCopChannel::send(QLatin1String(Ezx::Wire::LauncherChannel), "launchApp", uuid);
    QVERIFY2(serve->printed("/AM/Launcher launchApp uuid:" + AlarmId.toByteArray() + " => Alarm"),
        serve->out);
    QByteArray other;
    QDataStream otherOut(&other, QIODevice::WriteOnly);
    // A fresh random id cannot be expected in the dump, so the launch has to be reported as
    // unknown.
    otherOut << QUuid::createUuid();
    QCopChannel::send(QLatin1String(Ezx::Wire::LauncherChannel), "launchApp", other);
    QVERIFY2(serve->printed(" => unknown"), serve->out);

    // 4242 is the phone application's process id in the state at rest, so this channel belongs to
    // the phone.
    QCopChannel::send(QStringLiteral("EZX/Application/4242"), "raise()");
    QVERIFY2(serve->printed("EZX/Application/4242 raise()"), serve->out);

    // busybox killall NAME reaches the simulator as killall(QString).
    QByteArray name;
    QDataStream nameOut(&name, QIODevice::WriteOnly);
    nameOut << QStringLiteral("notes");
    QCopChannel::send(QLatin1String(Ezx::Wire::PlatformServerChannel), "killall(QString)", name);
    // The simulator turns the killall into a quit() on the application's own channel, and notes
    // ends by itself with code 0. What it wrote last is collected with pump() after its end,
    // before the output is compared as a whole.
    QVERIFY2(notes->ended(), notes->err);
    notes->pump();
    QCOMPARE(notes->process.exitCode(), 0);
    QCOMPARE(notes->out, QByteArray("EZX/Application/notes quit()\n"));
    QVERIFY(serve->printed(
        "EZX/Platform/Server killall(QString) str:\"notes\" => quit() to EZX/Application/notes"));
}

void TestEzxPhone::watchPrintsWithoutRegistering()
{
    Program *watch = start({ QStringLiteral("watch"), QStringLiteral("/hardkey/bc") });
    QVERIFY(watch);
    // The notice on the error output means that the watcher is listening; a message sent earlier
    // could be missed. Standard output is left to the messages alone, which the exact comparison
    // at the end needs.
    QVERIFY2(watch->printedError("watching"), watch->err);
    // The watcher must not appear as the channel's receiver, or a sender asking whether anyone is
    // registered would be misled.
    QVERIFY(!QCopChannel::isRegistered(QStringLiteral("/hardkey/bc")));

    // Sends the raw signal with the dbus-send tool, so the wire format is checked without
    // QCopChannel on the sending side. The arguments are the channel, the message and the data
    // bytes in decimal. The result is the tool's exit code, and it is not 0 if the tool cannot be
    // started.
    const auto dbusSend = [](const QString &channel, const QString &message, const QString &bytes) {
        return QProcess::execute(QStringLiteral("dbus-send"),
            { QStringLiteral("--session"), QStringLiteral("--type=signal"),
                QLatin1String(Ezx::Wire::QCopPath), QStringLiteral("ezx.QCop.Message"),
                QStringLiteral("string:") + channel, QStringLiteral("string:") + message,
                QStringLiteral("array:byte:") + bytes });
    };
    // A message on another channel first: the watcher must skip it.
    QCOMPARE(dbusSend(QStringLiteral("EZX/System"), QStringLiteral("LCDOn"), QString()), 0);
    // Two big-endian 32-bit numbers: 0,0,16,53 is 16 * 256 + 53 = 4149, and 0,0,0,1 is 1.
    QCOMPARE(dbusSend(QStringLiteral("/hardkey/bc"), QStringLiteral("keyMsg(int,int)"),
                 QStringLiteral("0,0,16,53,0,0,0,1")),
        0);
    QVERIFY2(watch->printed("/hardkey/bc keyMsg(int,int) int:4149 int:1"), watch->out);
    // The whole output is this one line, which proves that the earlier EZX/System message was
    // skipped and not just late.
    QCOMPARE(watch->out, QByteArray("/hardkey/bc keyMsg(int,int) int:4149 int:1\n"));
}

// The stored value is 1 for closed and 0 for open; the phone at rest is closed.
void TestEzxPhone::sliderSetsStateAndTellsApplications_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("slider");
    QTest::newRow("close") << "close" << 1;
    QTest::newRow("open") << "open" << 0;
}

void TestEzxPhone::sliderSetsStateAndTellsApplications()
{
    QFETCH(QString, position);
    QFETCH(int, slider);
    QCopChannel app(QStringLiteral("EZX/Platform/Tester"));
    // The channel and the spy exist before the command runs, since the message goes out during it.
    // No simulator is started here: the command stores the state and tells the applications by
    // itself.
    QSignalSpy spy(&app, &QCopChannel::received);

    QCOMPARE(run({ QStringLiteral("slider"), position }), 0);
    QByteArray out;
    QCOMPARE(run({ QStringLiteral("state") }, &out), 0);
    QVERIFY2(out.contains(QStringLiteral("Slider = %1\n").arg(slider).toUtf8()), out);
    // The signal reaches the spy through the event loop, so the count is retried and not read
    // once.
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toByteArray(), QByteArray("sliderStatusChanged(int)"));
    QCOMPARE(spy.first().at(1).toByteArray(), ints({ slider }));
}

void TestEzxPhone::keypadLockSetsStateAndTellsApplications()
{
    QCopChannel app(QStringLiteral("EZX/Platform/Tester"));
    QSignalSpy spy(&app, &QCopChannel::received);

    // Locks first and unlocks second, so the messages must arrive as 1 and then 0, and each state
    // is read back before the next change.
    for (const int locked : { 1, 0 }) {
        QCOMPARE(run({ QStringLiteral("keypadlock"), QLatin1String(locked ? "on" : "off") }), 0);
        QByteArray out;
        QCOMPARE(run({ QStringLiteral("state") }, &out), 0);
        QVERIFY2(out.contains(QStringLiteral("KeypadLock = %1\n").arg(locked).toUtf8()), out);
    }
    // The applications redraw what the platform's lock screen covered.
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("keypadLockChanged(int)"));
    QCOMPARE(spy.at(0).at(1).toByteArray(), ints({ 1 }));
    QCOMPARE(spy.at(1).at(1).toByteArray(), ints({ 0 }));
}

void TestEzxPhone::bluetoothFollowsWithItsMarker_data()
{
    QTest::addColumn<QString>("before"); // "file", "directory", "link out" or ""
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("radio");
    // The word that "state" prints for /tmp/BT.on. It is left empty where the command fails, as it
    // is not compared then.
    QTest::addColumn<QByteArray>("marker");

    QTest::newRow("on") << ""
                        << "on" << 0 << 1 << QByteArray("present");
    QTest::newRow("on again") << "file"
                              << "on" << 0 << 1 << QByteArray("present");
    QTest::newRow("off") << "file"
                         << "off" << 0 << 0 << QByteArray("absent");
    QTest::newRow("off, nothing to remove") << ""
                                            << "off" << 0 << 0 << QByteArray("absent");
    // A directory in the marker's place is left alone: it never counts as the marker.
    QTest::newRow("off leaves a directory") << "directory"
                                            << "off" << 0 << 0 << QByteArray("not a file");
    QTest::newRow("on over a directory fails, the radio stays off")
        << "directory"
        << "on" << 1 << 0 << QByteArray();
    // A link planted in the phone's /tmp is replaced; nothing outside the phone is written.
    QTest::newRow("on over a link out of the phone") << "link out"
                                                     << "on" << 0 << 1 << QByteArray("present");
}

void TestEzxPhone::bluetoothFollowsWithItsMarker()
{
    QFETCH(QString, before);
    QFETCH(QString, word);
    QFETCH(int, exitCode);
    QFETCH(int, radio);
    QFETCH(QByteArray, marker);

    const QString path = phonePath(QStringLiteral("/tmp/BT.on"));
    // Lies outside the device root. The file in it is never created by the test, so a link to it
    // dangles, and its appearance would mean that the program wrote through the link.
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath(QStringLiteral("BT.on"));
    // Opening for writing is enough to create an empty file; the temporary QFile closes it at
    // once.
    if (before == QLatin1String("file"))
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    else if (before == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    else if (before == QLatin1String("link out"))
        QVERIFY(QDir().mkpath(phonePath(QStringLiteral("/tmp"))) && QFile::link(outsideFile, path));

    QByteArray err;
    QCOMPARE(run({ QStringLiteral("bluetooth"), word }, nullptr, &err), exitCode);
    QByteArray out;
    // The marker could not be made, so the radio must not be stored as on. The exit code of
    // "state" is ignored here, as nothing may have been stored yet.
    if (exitCode != 0) {
        QVERIFY2(err.contains("cannot create"), err);
        run({ QStringLiteral("state") }, &out); // no phone state at all is fine too
        QVERIFY2(!out.contains("Bluetooth = 1"), out);
        return;
    }
    QCOMPARE(run({ QStringLiteral("state") }, &out), 0);
    QVERIFY2(out.contains("Bluetooth = " + QByteArray::number(radio) + '\n'), out);
    // The marker's line is the last one that "state" prints.
    QVERIFY2(out.endsWith("/tmp/BT.on = " + marker + '\n'), out);
    QVERIFY(!QFileInfo::exists(outsideFile));
}

void TestEzxPhone::hardkeyReachesReceiver_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("data");
    // 0x1035 and 4149 are the same number, so both spellings have to give the same first value.
    QTest::newRow("voice key pressed, hex") << "0x1035"
                                            << "1" << ints({ 0x1035, 1 });
    QTest::newRow("voice key released, decimal") << "4149"
                                                 << "0" << ints({ 0x1035, 0 });
}

void TestEzxPhone::hardkeyReachesReceiver()
{
    QFETCH(QString, code);
    QFETCH(QString, state);
    QFETCH(QByteArray, data);
    // The test itself is the receiver on the hard key channel; it must be listening before the key
    // is sent.
    QCopChannel keys(QString::fromLatin1(Ezx::Wire::HardKeyChannel));
    QSignalSpy spy(&keys, &QCopChannel::received);

    QCOMPARE(run({ QStringLiteral("hardkey"), code, state }), 0);
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toByteArray(), QByteArray("keyMsg(int,int)"));
    // Compared as hex text, so that a mismatch prints readable bytes.
    QCOMPARE(spy.first().at(1).toByteArray().toHex(), data.toHex());
}

// "calls" is type 0 and "messages" type 3, and a number is taken in place of the name. Without a
// second value the type is sent twice, so "remove 3" gives 3, 3; with one, "0x10" gives 3, 16.
void TestEzxPhone::notifyReachesReceiver_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("a missed call")
        << QStringList { "add", "calls" } << QByteArray("addItem(int,...)") << ints({ 0, 0 });
    QTest::newRow("messages withdrawn, by number")
        << QStringList { "remove", "3" } << QByteArray("removeItem(int,int)") << ints({ 3, 3 });
    QTest::newRow("a second value of its own") << QStringList { "add", "messages", "0x10" }
                                               << QByteArray("addItem(int,...)") << ints({ 3, 16 });
}

void TestEzxPhone::notifyReachesReceiver()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, data);
    // Stands in for the notification server, so the exact message and its data can be read from
    // the spy.
    QCopChannel server(QString::fromLatin1(Ezx::Wire::NotificationChannel));
    QSignalSpy spy(&server, &QCopChannel::received);

    QCOMPARE(run(QStringList { QStringLiteral("notify") } + args), 0);
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toByteArray(), message);
    QCOMPARE(spy.first().at(1).toByteArray().toHex(), data.toHex());
}

void TestEzxPhone::appStartTakesItsQueueAndStops()
{
    // Sent while nobody listens: the envelope queues it for the application.
    {
        ZMsg msg("EZX/Application/notes", "open(QString)", false);
        msg << QStringLiteral("memo");
        msg.send();
    }
    // The queue file is named after the application, the last part of the channel name.
    const QString queue = phonePath(QStringLiteral("/tmp/qcop-msg-notes"));
    QVERIFY(QFile::exists(queue));

    Program *notes
        = start({ QStringLiteral("app"), QStringLiteral("start"), QStringLiteral("notes") });
    QVERIFY(notes);
    // Queued messages are printed with "queued" in front, which tells them from those that arrive
    // live. The file must be gone afterwards, or the next start would deliver the same message
    // again.
    QVERIFY2(notes->printed("queued EZX/Application/notes open(QString) str:\"memo\""),
        notes->out + notes->err);
    QVERIFY(!QFile::exists(queue));
    QVERIFY(QCopChannel::isRegistered(QStringLiteral("EZX/Application/notes")));

    // A QString as QDataStream writes it: the length in bytes, 00000002, then the UTF-16 text,
    // 006c, which is "l".
    QCopChannel::send(QStringLiteral("EZX/Application/notes"), "open(QString)",
        QByteArray::fromHex("00000002006c"));
    QVERIFY2(notes->printed("EZX/Application/notes open(QString) str:\"l\""), notes->out);

    // Stopping waits for nothing in the test but the program's own end: it has to exit with 0 and
    // give up its channel. A second stop then finds no such application and fails with 1.
    QCOMPARE(run({ QStringLiteral("app"), QStringLiteral("stop"), QStringLiteral("notes") }), 0);
    QVERIFY(notes->ended());
    QCOMPARE(notes->process.exitCode(), 0);
    QVERIFY(!QCopChannel::isRegistered(QStringLiteral("EZX/Application/notes")));

    QByteArray err;
    QCOMPARE(run({ QStringLiteral("app"), QStringLiteral("stop"), QStringLiteral("notes") },
                 nullptr, &err),
        1);
    QVERIFY2(err.contains("no application notes"), err);
}

// Exit code 2 stands for arguments the program cannot accept, as opposed to 1 for a correct
// command that fails. The cases cover a missing word, one too many, and values that do not parse.
void TestEzxPhone::badArgumentsExit2_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no verb") << QStringList {};
    QTest::newRow("unknown verb") << QStringList { "dance" };
    QTest::newRow("slider sideways") << QStringList { "slider", "sideways" };
    QTest::newRow("slider twice") << QStringList { "slider", "open", "close" };
    QTest::newRow("lcd dim") << QStringList { "lcd", "dim" };
    QTest::newRow("call without word") << QStringList { "call" };
    QTest::newRow("airplane maybe") << QStringList { "airplane", "maybe" };
    QTest::newRow("bluetooth maybe") << QStringList { "bluetooth", "maybe" };
    QTest::newRow("keypadlock without word") << QStringList { "keypadlock" };
    QTest::newRow("notify unknown type") << QStringList { "notify", "add", "birthdays" };
    QTest::newRow("notify bad action") << QStringList { "notify", "clear", "calls" };
    QTest::newRow("notify bad value") << QStringList { "notify", "add", "calls", "many" };
    QTest::newRow("notify too many") << QStringList { "notify", "add", "0", "0", "0" };
    QTest::newRow("hardkey alone") << QStringList { "hardkey" };
    // A hexadecimal key code needs its "0x"; a bare "F6" is refused.
    QTest::newRow("hardkey bad code") << QStringList { "hardkey", "F6", "1" };
    QTest::newRow("hardkey bad state") << QStringList { "hardkey", "0x1035", "2" };
    QTest::newRow("send without message") << QStringList { "send", "/hardkey/bc" };
    // An argument of "send" carries its type in front, as in "int:5" or "uuid:...". The value has
    // to fit the type, and a plain "5" is refused as untyped.
    QTest::newRow("send bad int") << QStringList { "send", "c", "m(int)", "int:one" };
    QTest::newRow("send bad hex") << QStringList { "send", "c", "m()", "hex:xyz" };
    QTest::newRow("send bad uuid") << QStringList { "send", "c", "launchApp", "uuid:nope" };
    QTest::newRow("send untyped") << QStringList { "send", "c", "m(int)", "5" };
    QTest::newRow("send repeat 0") << QStringList { "send", "c", "m()", "--repeat", "0" };
    QTest::newRow("send repeat word") << QStringList { "send", "c", "m()", "--repeat", "many" };
    QTest::newRow("app without name") << QStringList { "app", "start" };
    QTest::newRow("app bad action") << QStringList { "app", "pause", "notes" };
    QTest::newRow("state with argument") << QStringList { "state", "all" };
    QTest::newRow("serve with argument") << QStringList { "serve", "now" };
    QTest::newRow("record without file") << QStringList { "record" };
    QTest::newRow("record two files") << QStringList { "record", "a.rec", "b.rec" };
    QTest::newRow("record into a folder") << QStringList { "record", "/" };
    QTest::newRow("record unknown option") << QStringList { "record", "a.rec", "--append" };
    QTest::newRow("record app without name") << QStringList { "record", "a.rec", "--app" };
    QTest::newRow("replay without file") << QStringList { "replay" };
    // A file that cannot be replayed counts as a bad argument too, so this gives 2 and not 1.
    QTest::newRow("replay missing file") << QStringList { "replay", "/no/such/session.rec" };
    QTest::newRow("replay a folder") << QStringList { "replay", "/" };
    QTest::newRow("replay speed zero") << QStringList { "replay", "a.rec", "--speed", "0" };
    // Each option is accepted by itself, but the two speeds contradict each other, and so do
    // --live and --root in the next case.
    QTest::newRow("replay speed and fast")
        << QStringList { "replay", "a.rec", "--speed", "2", "--as-fast-as-possible" };
    QTest::newRow("replay live on a root")
        << QStringList { "replay", "a.rec", "--live", "--root", "/" };
    QTest::newRow("replay negative tolerance")
        << QStringList { "replay", "a.rec", "--tolerance", "-1" };
    QTest::newRow("replay screenshot without file")
        << QStringList { "replay", "a.rec", "--screenshot-at", "1.5" };
    QTest::newRow("replay screenshot at no time")
        << QStringList { "replay", "a.rec", "--screenshot-at", "soon", "a.png" };
    // Times before the start of 1970 are refused, down to the last second of 1969, and so are
    // years of 0 and below.
    QTest::newRow("clock before 1970") << QStringList { "clock", "set", "1969-12-31 23:59:59" };
    QTest::newRow("clock negative year") << QStringList { "clock", "set", "-9999-01-01 00:00:00" };
    QTest::newRow("clock year 0") << QStringList { "clock", "set", "0000-01-01 00:00:00" };
}

void TestEzxPhone::badArgumentsExit2()
{
    QFETCH(QStringList, args);
    QByteArray out;
    QByteArray err;
    QCOMPARE(run(args, &out, &err), 2);
    // The message goes to the error output and standard output stays empty, so a script reading
    // the output does not take the complaint for a result.
    QVERIFY2(err.startsWith("ezxphone") || err.startsWith("Usage: ezxphone"), err);
    QVERIFY(out.isEmpty());
    // Nothing was changed on the way.
    QVERIFY(!QFile::exists(phonePath(QStringLiteral("/ezxsim/phone.cfg"))));
}

void TestEzxPhone::withoutBusExit1_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("slider") << QStringList { "slider", "close" };
    QTest::newRow("hardkey") << QStringList { "hardkey", "0x1035", "1" };
    QTest::newRow("send") << QStringList { "send", "/AM/Launcher", "launchApp" };
    QTest::newRow("watch") << QStringList { "watch" };
    QTest::newRow("serve") << QStringList { "serve" };
    QTest::newRow("app start") << QStringList { "app", "start", "notes" };
    // The name is relative, so it would be created in the directory the test runs in; that is
    // where withoutBusExit1() looks for it.
    QTest::newRow("record") << QStringList { "record", "never-written.rec" };
}

void TestEzxPhone::withoutBusExit1()
{
    QFETCH(QStringList, args);
    QProcessEnvironment env = environment();
    // Points the program at a socket in the device root that nobody creates, so the connection has
    // to fail whatever bus the test itself is on.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + m_root->path() + QStringLiteral("/no-bus"));
    QByteArray err;
    // The arguments are correct, so the code is 1 and not 2. The bus has to be tried before
    // anything is stored: with "slider close" no phone.cfg may appear.
    QCOMPARE(run(args, nullptr, &err, env), 1);
    QVERIFY2(err.contains("no D-Bus session bus"), err);
    QVERIFY(!QFile::exists(phonePath(QStringLiteral("/ezxsim/phone.cfg"))));
    QVERIFY(!QFile::exists(QStringLiteral("never-written.rec")));
}

void TestEzxPhone::recordWritesOnlyItsFile_data()
{
    QTest::addColumn<QString>("there"); // what is at FILE before: a file or a link
    QTest::addColumn<bool>("force");
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("a link") << "link" << false;
    QTest::newRow("a link to nothing") << "dangling" << false;
    QTest::newRow("a file, --force") << "file" << true;
    QTest::newRow("a link, --force") << "link" << true;
}

// Without --force an earlier file (or a link someone planted) stays; with it the name gets a
// new file, and what a link there pointed to is never written.
void TestEzxPhone::recordWritesOnlyItsFile()
{
    QFETCH(QString, there);
    QFETCH(bool, force);
    const QString path = m_root->filePath(QStringLiteral("bug.rec"));
    const QString victim = m_root->filePath(QStringLiteral("victim"));
    // This is the content that must survive. For "file" it is at the recording's own path,
    // otherwise in "victim", which the "link" case points to. In the "dangling" case the link
    // leads to a third name that does not exist.
    QFile file(there == QLatin1String("file") ? path : victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("an earlier recording\n");
    file.close();
    if (there == QLatin1String("link"))
        QVERIFY(QFile::link(victim, path));
    if (there == QLatin1String("dangling"))
        QVERIFY(QFile::link(m_root->filePath(QStringLiteral("nothing")), path));
    QStringList args = { QStringLiteral("record"), path };
    if (!force) {
        QByteArray err;
        // Refused as a bad argument, and the message has to name the option that would allow it.
        QCOMPARE(run(args, nullptr, &err), 2);
        QVERIFY2(err.contains("--force"), err);
    } else {
        // An idle screen that answers the way the real one does: a picture on request.
        QCopChannel idle(QStringLiteral("EZX/Application/Sorbenix"));
        // The recorder's request carries the name of a reply channel as its one argument; the
        // picture is sent there as a QByteArray, with the length QDataStream puts in front. Here
        // three letters stand for the picture.
        QCopChannel platform(QStringLiteral("EZX/Platform/Sorbenix"));
        QObject::connect(
            &platform, &QCopChannel::received, [](const QByteArray &msg, const QByteArray &data) {
                QDataStream in(data);
                QString reply;
                in >> reply;
                QByteArray answer;
                QDataStream out(&answer, QIODevice::WriteOnly);
                out << QByteArray("png");
                if (msg == "grabScreen(QString)")
                    QCopChannel::send(reply, "screen(QByteArray)", answer);
            });
        Program *recorder = start(args << QStringLiteral("--force"));
        QVERIFY(recorder);
        // Waits for the notice before terminating, so that the recording has begun and its file is
        // in place.
        QVERIFY(recorder->printedError("recording to"));
        recorder->process.terminate();
        QVERIFY(recorder->ended());
        // The name must now be a file of its own and no longer the link, and it must begin with
        // the header of a session.
        QVERIFY(!QFileInfo(path).isSymLink());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("ezxphone-session "));
    }
    // What was there stays, unless it was the file that --force replaces.
    if (force && there == QLatin1String("file"))
        return;
    // The QFile still refers to the path it was written to, so this reads the old content again,
    // be it at the recording's path or behind the link.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("an earlier recording\n"));
}

void TestEzxPhone::helpOnEveryVerb_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("usage");
    QTest::newRow("program") << QStringList { "--help" } << QByteArray("Usage: ezxphone VERB");
    QTest::newRow("help verb") << QStringList { "help" } << QByteArray("Usage: ezxphone VERB");
    // The usage line of a verb names that verb, so a general help text in its place would not
    // match.
    for (const char *verb : { "serve", "send", "watch", "state", "slider", "lcd", "notify", "call",
             "airplane", "hardkey", "app", "record", "replay" })
        QTest::addRow("%s", verb) << QStringList { QLatin1String(verb), QStringLiteral("--help") }
                                  << QByteArray("Usage: ezxphone ") + verb;
    // The help option wins even after complete arguments: the slider must not move, which the
    // missing phone.cfg shows.
    QTest::newRow("after arguments")
        << QStringList { "slider", "close", "-h" } << QByteArray("Usage: ezxphone slider");
}

void TestEzxPhone::helpOnEveryVerb()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, usage);
    QByteArray out;
    QByteArray err;
    // Help that was asked for is a success: it goes to standard output with code 0, unlike the
    // usage text shown for bad arguments.
    QCOMPARE(run(args, &out, &err), 0);
    QVERIFY2(out.startsWith(usage), out);
    QVERIFY(err.isEmpty());
    QVERIFY(!QFile::exists(phonePath(QStringLiteral("/ezxsim/phone.cfg"))));
}

// The simulator serves one bus at a time, and other tests may run theirs at the same moment:
// this test takes a session bus of its own.
// A downloaded skin and a client on the bus try to retitle and clear the terminal through
// ezxphone's output: the skin check and the watcher show the bytes escaped.
void TestEzxPhone::fileAndBusTextIsShownEscaped()
{
    const QString skin = m_root->path() + QStringLiteral("/hostile");
    QVERIFY(QDir().mkpath(skin));
    QFile settings(skin + QStringLiteral("/settings.cfg"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // The literal is split after \x07 because a hex escape takes in all the hex digits that
    // follow, and the E of "EEN" is one. The zero byte is added separately, since a QByteArray
    // made from a C string ends at the first one. The bytes c2 9b are the UTF-8 form of the
    // control character U+009B.
    settings.write(QByteArray("[SCR\x1b]0;owned\x07"
                              "EEN]\n\x1b[2J\xc2\x9b"
                              "junk\nKey")
        + '\0' + QByteArray(" = 1\n"));
    settings.close();
    QByteArray out;
    QByteArray err;
    // The check finds fault with this skin, so it exits with 1, and its complaints quote the text
    // in question.
    QCOMPARE(run({ QStringLiteral("skin"), QStringLiteral("check"), skin }, &out, &err), 1);
    QVERIFY2(!TestSupport::hasControlBytes(out + err), (out + err).toHex(' ').constData());
    // An escape byte comes out as the four characters \x1b, so the text stays readable and the
    // terminal does not act on it.
    QVERIFY2(out.contains("\\x1b]0;owned\\x07"), out.constData());

    Program *watch = start({ QStringLiteral("watch"), QStringLiteral("/hardkey/bc") });
    QVERIFY(watch);
    QVERIFY2(watch->printedError("watching"), watch->err);
    // Here c2 9b is read as one character, U+009B, and is therefore shown as \x9b without a
    // separate c2.
    QCopChannel::send(QStringLiteral("/hardkey/bc"), "x\x1b]0;t\x07\xc2\x9b()", QByteArray());
    QVERIFY2(watch->printed("x\\x1b]0;t\\x07\\x9b()"), watch->out);
    QVERIFY(!TestSupport::hasControlBytes(watch->out));
}

int main(int argc, char **argv)
{
    // The variable marks the second pass. It is set before the program is run again under
    // dbus-run-session, otherwise each pass would start another one. All this comes before
    // QCoreApplication, as execvp() replaces the whole process.
    if (!qEnvironmentVariableIsSet("TST_EZXPHONE_OWN_BUS")) {
        qputenv("TST_EZXPHONE_OWN_BUS", "1");
        std::vector<char *> args { const_cast<char *>("dbus-run-session"),
            const_cast<char *>("--") };
        args.insert(args.end(), argv, argv + argc);
        // execvp() needs a null pointer at the end of the list. It returns only if it failed, so
        // the lines after it are reached when the tool is missing, and the tests then run on the
        // bus at hand.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        qWarning("dbus-run-session not found; using the current session bus");
    }
    QCoreApplication app(argc, argv);
    TestEzxPhone test;
    return TestMain::exec(&test, argc, argv);
}

#include "tst_ezxphone.moc"
