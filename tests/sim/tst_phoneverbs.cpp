// The real ezxphone's verbs that drive the application in front (key, screenshot, idle) and the
// phone's setup (theme, language, clock), each run with its own device root. The application
// is played by receivers of this process on its "EZX/Platform/" channel.

#include "keynames.h"
#include "meminfo.h"
#include "messagedata.h"
#include "phonememory.h"
#include "testmain.h"
#include "testprogram.h"

#include "phoneclock.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "wirenames.h"
#include "zconfig.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using TestSupport::ints;

namespace {

// A small picture's PNG, as a screen's answer would carry it.
QByteArray pngOf(const QSize &size)
{
    // An image made from a size alone starts with undefined pixels, so the fill makes the PNG the
    // same on each call. Pictures of different sizes give different bytes, which is how a test
    // tells the 2x3 answer from the forged 5x5 one.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer has to be open for writing before the image is saved into it; the bytes then land
    // directly in png.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png;
}

// Paths as the phone sees them. They start with a slash because phonePath() simply puts them
// behind the device root.
constexpr char ThemeFile[] = "/ezxlocal/download/appwrite/setup/ezx_theme.cfg";
constexpr char SystemFile[] = "/ezxlocal/download/appwrite/setup/ezx_system.cfg";

// The name with its signature and the serialized arguments stay raw, so that a test can compare
// the exact bytes sent.
struct Message
{
    QByteArray msg;
    QByteArray data;
};

// A receiver on an application's platform channel that notes what it gets.
struct FakeApp
{
    // The handler keeps a pointer to this object, so a FakeApp must stay where it was built.
    // Messages arrive only while this process's event loop turns, so an empty list proves little
    // until the loop has run.
    explicit FakeApp(const QString &name)
        : channel(QStringLiteral("EZX/Platform/") + name)
    {
        QObject::connect(&channel, &QCopChannel::received,
            [this](const QByteArray &msg, const QByteArray &data) {
                got.append({ msg, data });
            });
    }
    QCopChannel channel;
    // In order of arrival; the key test relies on this when it compares press, repeats and release
    // by index.
    QList<Message> got;
};

} // namespace

// A test runs the real program as a child process on a fresh root and then checks its exit status,
// the files below the root and what the receivers got. Status 0 is success, 1 means that nobody
// answered or the answer was of no use, and 2 means that the arguments or their target were
// refused.
class TestPhoneVerbs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keyNames_data();
    void keyNames();
    void keyReachesTheApplication_data();
    void keyReachesTheApplication();
    void idleAsksToReturn();
    void screenshotWritesTheAnswer_data();
    void screenshotWritesTheAnswer();
    void screenshotFailsWithoutAnAnswer();
    void themeSwitchesToASibling_data();
    void themeSwitchesToASibling();
    void languageIsSetAndAnnounced();
    void clockIsSetAndReset();
    void nothingAnswersExit1_data();
    void nothingAnswersExit1();
    void badArgumentsExit2_data();
    void badArgumentsExit2();
    void missingTargetsFail_data();
    void missingTargetsFail();
    void playerStepsThroughTheFolder_data();
    void playerStepsThroughTheFolder();
    void memory_data();
    void memory();
    void helpOnEveryVerb_data();
    void helpOnEveryVerb();

private:
    // The result is compared with the exit status the verb should give. Leave out or err null
    // where a test doesn't look at that stream.
    int run(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr);
    // Plain concatenation: with the root /tmp/x, "/shot.png" becomes "/tmp/x/shot.png". A path
    // without its leading slash would end up beside the root, not in it.
    QString phonePath(const QString &path) const { return m_root->path() + path; }
    void writeFile(const QString &phone, const QByteArray &content);
    QByteArray readFile(const QString &phone) const;

    // Made anew by init(), which Qt Test calls before each data row, so that no row sees files of
    // the one before. Resetting it deletes the folder.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestPhoneVerbs::initTestCase()
{
    // A failure here skips the tests. Without a bus the receivers would stay silent and the rows
    // would fail for reasons that mislead.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
}

void TestPhoneVerbs::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Set in this process's own environment, which a child started by QProcess inherits unless it
    // is given another one.
    qputenv("EZX_ROOT", QFile::encodeName(m_root->path()));
    // The "Other" entry, like "TimeFormat" below, is a witness: a verb that changes one setting
    // has to leave its neighbours as they were.
    writeFile(QLatin1String(ThemeFile),
        "[THEME_GROUP_LOG]\nCurrentSkin = /usr/language/theme/Sky\nOther = kept\n");
    writeFile(
        QLatin1String(SystemFile), "[SYS_SYSTEM_SET]\nLanguageType = en-us\nTimeFormat = 1\n");
    // Sky is the current theme and Night the one to switch to. Rows that need a missing theme ask
    // for Dusk, so don't add a folder of that name.
    for (const char *theme : { "Sky", "Night" })
        QVERIFY(QDir().mkpath(phonePath(QStringLiteral("/usr/language/theme/")) + theme));
}

void TestPhoneVerbs::cleanup()
{
    // Unset before the folder goes, so that the variable doesn't name a root that no longer
    // exists.
    qunsetenv("EZX_ROOT");
    m_root.reset();
}

void TestPhoneVerbs::writeFile(const QString &phone, const QByteArray &content)
{
    // Opening a file doesn't create its folders, so they are made first. A failed check in this
    // helper returns from the helper alone: the test is marked as failed, but its caller carries
    // on.
    QVERIFY(QDir().mkpath(QFileInfo(phonePath(phone)).absolutePath()));
    QFile file(phonePath(phone));
    // Opening for writing empties a file that is already there, so a test can replace what init()
    // planted. The data is flushed when file goes out of scope, before a verb can be started.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TestPhoneVerbs::readFile(const QString &phone) const
{
    QFile file(phonePath(phone));
    // A file that is missing or can't be opened reads as empty. Comparing with a known content
    // such as "old" therefore also proves that the file still exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs ezxphone to its end while this process's event loop keeps answering on the bus.
int TestPhoneVerbs::run(const QStringList &args, QByteArray *out, QByteArray *err)
{
    QProcess process;
    // Relative names are meant to resolve inside the root: "shot.png" becomes "/shot.png" of the
    // phone, and "usr" is the folder that init() made.
    process.setWorkingDirectory(m_root->path());
    return TestSupport::runToEnd(process, QStringLiteral(EZXPHONE), args, out, err);
}

void TestPhoneVerbs::keyNames_data()
{
    QTest::addColumn<QString>("name");
    // The code -1 means that the name must be refused; keyNames() turns a missing result into the
    // same number.
    QTest::addColumn<int>("code");
    QTest::newRow("centre") << "RETURN" << 0x1004;
    QTest::newRow("side") << "ENTER" << 0x1005;
    QTest::newRow("arrow") << "DOWN" << 0x1015;
    QTest::newRow("volume up") << "PRIOR" << 0x1016;
    QTest::newRow("volume down") << "NEXT" << 0x1017;
    QTest::newRow("call") << "F1" << 0x1030;
    // The function keys run on from F1: 0x1030 + 34 = 0x1052.
    QTest::newRow("last function key") << "F35" << 0x1052;
    QTest::newRow("digit") << "0" << 0x30;
    QTest::newRow("star") << "ASTERISK" << 0x2a;
    QTest::newRow("hash") << "NUMBERSIGN" << 0x23;
    // The codes of both soft keys and of ESCAPE lie between those of F1 and F35, so different
    // names may share a code.
    QTest::newRow("left soft key, any case") << "softLeft" << 0x1038;
    QTest::newRow("right soft key") << "SOFTRIGHT" << 0x103a;
    QTest::newRow("Escape: the cancel key") << "ESCAPE" << 0x1046;
    QTest::newRow("escape, any case") << "escape" << 0x1046;
    // A second name for a key above: PAGEUP gives the code of PRIOR and PAGEDOWN that of NEXT.
    QTest::newRow("Page Up") << "PAGEUP" << 0x1016;
    QTest::newRow("Page Down") << "PAGEDOWN" << 0x1017;
    QTest::newRow("star as drawn") << "*" << 0x2a;
    QTest::newRow("hash as drawn") << "#" << 0x23;
    // Counting back from F1 would give 0x102f, a code that belongs to no function key, so the
    // number needs a lower bound as well as the upper one tested next.
    QTest::newRow("F0") << "F0" << -1;
    QTest::newRow("F36") << "F36" << -1;
    // A plain number conversion would read "01" as 1 and accept this as F1.
    QTest::newRow("leading zero") << "F01" << -1;
    QTest::newRow("F1x") << "F1x" << -1;
    // A single character can name a key, as "0" does above, but a longer string isn't cut down to
    // its first character.
    QTest::newRow("two digits") << "12" << -1;
    QTest::newRow("Qt prefix") << "Key_RETURN" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestPhoneVerbs::keyNames()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(Sim::qt2KeyCode(name).value_or(-1), code);
}

void TestPhoneVerbs::keyReachesTheApplication_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<QList<qint32>>>("expected");
    // Each inner list is one message: the key code, 1 for a press or 0 for the release, and 1 if
    // the press is a repeat.
    QTest::newRow("press and release") << QStringList { "key", "RETURN", "--app",
        "X" } << QList<QList<qint32>> { { 0x1004, 1, 0 }, { 0x1004, 0, 0 } };
    // The option takes no value: the 3 after it is the key, whose code is 0x33. One press, six
    // repeats and the release make eight messages.
    QList<QList<qint32>> held { { 0x33, 1, 0 } };
    for (int i = 0; i < 6; ++i)
        held.append({ 0x33, 1, 1 });
    held.append({ 0x33, 0, 0 });
    QTest::newRow("long, option first")
        << QStringList { "key", "--long", "3", "--app", "X" } << held;
    // The key name may come after the option as well as before it, as in the first row.
    QTest::newRow("soft key, app first") << QStringList { "key", "--app", "X",
        "SOFTRIGHT" } << QList<QList<qint32>> { { 0x103a, 1, 0 }, { 0x103a, 0, 0 } };
}

void TestPhoneVerbs::keyReachesTheApplication()
{
    QFETCH(QStringList, args);
    QFETCH(QList<QList<qint32>>, expected);
    FakeApp app(QStringLiteral("X"));
    // Another application on the same bus. It has to stay empty, which shows that --app picks one
    // channel and doesn't send to several.
    FakeApp other(QStringLiteral("Sorbenix"));
    QCOMPARE(run(args), 0);
    // The verb may have ended before its messages are delivered here, so this keeps the event loop
    // turning until they are in. A plain comparison could fail by chance.
    QTRY_COMPARE(app.got.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(app.got.at(i).msg, QByteArray("key(int,int,int)"));
        // Compared as hex so that a failure prints readable bytes.
        QCOMPARE(app.got.at(i).data.toHex(), ints(expected.at(i)).toHex());
    }
    QVERIFY(other.got.isEmpty());
}

void TestPhoneVerbs::idleAsksToReturn()
{
    FakeApp app(QStringLiteral("Sorbenix"));
    // The verb is given no application name, so this also fixes where it sends by default.
    QCOMPARE(run({ QStringLiteral("idle") }), 0);
    QTRY_COMPARE(app.got.size(), 1);
    QCOMPARE(app.got.first().msg, QByteArray("askReturnToIdle(int)"));
    QCOMPARE(app.got.first().data, ints({ 1 }));
}

void TestPhoneVerbs::screenshotWritesTheAnswer_data()
{
    // What lies at shot.png beforehand: empty for nothing, "file" for an old file, "link" for a
    // symbolic link to other.png. These are words the test looks for, not contents.
    QTest::addColumn<QByteArray>("planted");
    QTest::addColumn<QByteArray>("answer");
    // False also means that the verb has to end with status 1.
    QTest::addColumn<bool>("written");
    // Another process of the bus answers first, with a picture of its own.
    QTest::addColumn<bool>("intruder");
    const QByteArray picture = pngOf(QSize(2, 3));
    QTest::newRow("new file") << QByteArray() << picture << true << false;
    QTest::newRow("old file") << QByteArray("file") << picture << true << false;
    // The link itself has to be replaced. Writing through it would overwrite other.png, which the
    // test checks afterwards.
    QTest::newRow("link to another file") << QByteArray("link") << picture << true << false;
    // Whatever else a peer sends on the reply channel never reaches the file.
    QTest::newRow("not a picture") << QByteArray("file") << QByteArray("png") << false << false;
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one, after seven bytes.
    QTest::newRow("another kind of picture")
        << QByteArray("file") << QByteArray("GIF89a\x02\0\x03\0\0\0\0;", 13) << false << false;
    // The first eight bytes are the PNG signature and nothing else, so a check that looks at the
    // signature alone would wrongly accept this answer.
    QTest::newRow("a PNG header only") << QByteArray("file") << picture.left(8) << false << false;
    // The forged picture is a valid PNG too, so its content can't give it away; what differs is
    // the connection it comes from.
    QTest::newRow("another peer answers first") << QByteArray("file") << picture << true << true;
}

void TestPhoneVerbs::screenshotWritesTheAnswer()
{
    QFETCH(QByteArray, planted);
    QFETCH(QByteArray, answer);
    QFETCH(bool, written);
    QFETCH(bool, intruder);
    // A connection of another name on the same bus, as another program's would be.
    QDBusConnection other
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("intruder"));
    QVERIFY(other.isConnected());
    // The stream puts a 32-bit length before the bytes: "png" becomes 00 00 00 03 70 6e 67. The
    // verb has to unpack this before it can judge the picture.
    const auto answerWith = [](const QByteArray &png) {
        QByteArray reply;
        QDataStream out(&reply, QIODevice::WriteOnly);
        out << png;
        return reply;
    };
    // An application that answers the way the real one does: the bytes on the reply channel.
    FakeApp app(QStringLiteral("Sorbenix"));
    // Filled in by the handler while run() waits for the verb, and checked after it.
    QString replyChannel;
    QObject::connect(
        &app.channel, &QCopChannel::received, [&](const QByteArray &msg, const QByteArray &data) {
            QDataStream in(data);
            // The request carries the name of the channel on which the verb waits for its answer.
            replyChannel = Qt2::readString(in);
            if (msg != "grabScreen(QString)")
                return;
            if (intruder) {
                // Built by hand rather than sent through QCopChannel, so that it can leave over
                // the other connection and carry that connection's own sender name.
                QDBusMessage forged = QDBusMessage::createSignal(QLatin1String(Ezx::Wire::QCopPath),
                    QLatin1String(Ezx::Wire::QCopInterface), QLatin1String(Ezx::Wire::QCopMember));
                forged << replyChannel << QStringLiteral("screen(QByteArray)")
                       << answerWith(pngOf(QSize(5, 5)));
                QVERIFY(other.send(forged));
                // A blocking call on the same connection. The bus daemon handles one connection's
                // messages in order, so once this returns the forged signal has gone out ahead of
                // the real answer below.
                other.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                    QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                    QStringLiteral("GetId")));
            }
            QCopChannel::send(replyChannel, "screen(QByteArray)", answerWith(answer));
        });
    // The target of the link row. It is planted in each row so that the check after the run holds
    // for all of them.
    writeFile(QStringLiteral("/other.png"), "other");
    if (planted == "file")
        writeFile(QStringLiteral("/shot.png"), "old");
    if (planted == "link")
        QVERIFY(QFile::link(
            phonePath(QStringLiteral("/other.png")), phonePath(QStringLiteral("/shot.png"))));
    QByteArray out;
    QByteArray err;
    QCOMPARE(run({ QStringLiteral("screenshot"), QStringLiteral("shot.png") }, &out, &err),
        written ? 0 : 1);
    QVERIFY2(replyChannel.startsWith(QLatin1String("EZX/Screen/")), qPrintable(replyChannel));
    QCOMPARE(readFile(QStringLiteral("/other.png")), QByteArray("other"));
    // The rows with a refused answer all plant an old file, so its content has to be there
    // unchanged.
    if (!written) {
        QVERIFY2(err.contains("is not a PNG picture"), err);
        QCOMPARE(readFile(QStringLiteral("/shot.png")), QByteArray("old"));
        return;
    }
    // The name was given relative, but the verb prints the full path.
    QCOMPARE(out, phonePath(QStringLiteral("/shot.png")).toUtf8() + '\n');
    // The application's bytes arrive unchanged, not encoded anew. In the intruder row this also
    // shows that the 2x3 picture won over the 5x5 one.
    QCOMPARE(readFile(QStringLiteral("/shot.png")), answer);
    QVERIFY(!QFileInfo(phonePath(QStringLiteral("/shot.png"))).isSymLink());
    // The rows share this connection name; dropping it lets the next row open a new connection
    // under it.
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
}

void TestPhoneVerbs::screenshotFailsWithoutAnAnswer()
{
    // It listens but never replies. With no receiver at all the verb would fail in another way,
    // which nothingAnswersExit1() covers.
    FakeApp silent(QStringLiteral("Sorbenix"));
    writeFile(QStringLiteral("/shot.png"), "old");
    QByteArray err;
    // A short wait: this test is about the failure, not the default of five seconds.
    QCOMPARE(run({ QStringLiteral("screenshot"), phonePath(QStringLiteral("/shot.png")),
                     QStringLiteral("--wait"), QStringLiteral("300") },
                 nullptr, &err),
        1);
    QVERIFY2(err.contains("sent no screenshot"), err);
    // The request did arrive, and it was sent once, not repeated during the wait.
    QCOMPARE(silent.got.size(), 1);
    // The old picture survives, so the file mustn't be emptied before a usable answer is there.
    QCOMPARE(readFile(QStringLiteral("/shot.png")), QByteArray("old"));
}

void TestPhoneVerbs::themeSwitchesToASibling_data()
{
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QByteArray("/usr/language/theme/Sky")
                           << QByteArray("/usr/language/theme/Night");
    // Only the last folder of the path is swapped; the slash after it stays if the phone's file
    // had one.
    QTest::newRow("trailing slash kept")
        << QByteArray("/usr/language/theme/Sky/") << QByteArray("/usr/language/theme/Night/");
}

void TestPhoneVerbs::themeSwitchesToASibling()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, expected);
    // Replaces the file from init(), so that the entry has the form this row needs.
    writeFile(QLatin1String(ThemeFile),
        "[THEME_GROUP_LOG]\nCurrentSkin = " + current + "\nOther = kept\n");
    FakeApp sorbenix(QStringLiteral("Sorbenix"));
    FakeApp notes(QStringLiteral("Notes"));
    QCOMPARE(run({ QStringLiteral("theme"), QStringLiteral("Night") }), 0);
    const ZConfig theme(phonePath(QLatin1String(ThemeFile)));
    // The file holds the theme's whole path although the verb was given just its name.
    QCOMPARE(theme.readEntry("THEME_GROUP_LOG", "CurrentSkin"), QString::fromUtf8(expected));
    QCOMPARE(theme.readEntry("THEME_GROUP_LOG", "Other"), QStringLiteral("kept"));
    // The change is announced to each running application, so a receiver with an arbitrary name
    // gets it as well as Sorbenix, and gets it once.
    for (FakeApp *app : { &sorbenix, &notes }) {
        QTRY_COMPARE(app->got.size(), 1);
        QCOMPARE(app->got.first().msg, QByteArray("signalThemeChange()"));
    }
}

void TestPhoneVerbs::languageIsSetAndAnnounced()
{
    FakeApp sorbenix(QStringLiteral("Sorbenix"));
    QCOMPARE(run({ QStringLiteral("language"), QStringLiteral("es-es") }), 0);
    const ZConfig system(phonePath(QLatin1String(SystemFile)));
    QCOMPARE(system.readEntry("SYS_SYSTEM_SET", "LanguageType"), QStringLiteral("es-es"));
    // The neighbouring entry of the same group has to survive the rewrite.
    QCOMPARE(system.readEntry("SYS_SYSTEM_SET", "TimeFormat"), QStringLiteral("1"));
    QTRY_COMPARE(sorbenix.got.size(), 1);
    QCOMPARE(sorbenix.got.first().msg, QByteArray("signalLanguageChange()"));
}

void TestPhoneVerbs::clockIsSetAndReset()
{
    using Ezx::PhoneClock::Mode;
    const QDateTime instant(QDate(2031, 2, 3), QTime(4, 5, 6));
    QCOMPARE(run({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2031-02-03 04:05:06") }),
        0);
    QCOMPARE(Ezx::PhoneClock::mode(), Mode::Frozen);
    // A frozen clock doesn't move, so an exact comparison holds however long the verb took.
    QCOMPARE(Ezx::PhoneClock::now(), instant);

    QCOMPARE(run({ QStringLiteral("clock"), QStringLiteral("set"), QStringLiteral("--run"),
                 QStringLiteral("2031-02-03 04:05:06") }),
        0);
    QCOMPARE(Ezx::PhoneClock::mode(), Mode::Running);
    // A running clock starts at the given time and moves on, so it can't be compared exactly. The
    // minute above it leaves room for a slow machine.
    QVERIFY(Ezx::PhoneClock::now() >= instant);
    QVERIFY(Ezx::PhoneClock::now() < instant.addSecs(60));

    // Starts from the running clock set above, so this shows that a set clock can be undone.
    QCOMPARE(run({ QStringLiteral("clock"), QStringLiteral("real") }), 0);
    QCOMPARE(Ezx::PhoneClock::mode(), Mode::Real);
}

void TestPhoneVerbs::nothingAnswersExit1_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("key") << QStringList { "key", "1" };
    QTest::newRow("key elsewhere") << QStringList { "key", "1", "--app", "Nobody" };
    QTest::newRow("screenshot") << QStringList { "screenshot", "shot.png" };
    QTest::newRow("idle") << QStringList { "idle" };
}

void TestPhoneVerbs::nothingAnswersExit1()
{
    QFETCH(QStringList, args);
    // Somebody listens, but not on the channel asked for.
    FakeApp other(QStringLiteral("Somebody"));
    QByteArray err;
    QCOMPARE(run(args, nullptr, &err), 1);
    // The error has to name the channel, so this tells the expected failure from another one that
    // also ends with status 1.
    QVERIFY2(err.contains("nothing answers on EZX/Platform/"), err);
    QVERIFY(other.got.isEmpty());
    // Matters for the screenshot row: a failed request mustn't leave an empty file behind.
    QVERIFY(!QFile::exists(phonePath(QStringLiteral("/shot.png"))));
}

void TestPhoneVerbs::badArgumentsExit2_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("key without name") << QStringList { "key" };
    QTest::newRow("key unknown") << QStringList { "key", "SPACE" };
    QTest::newRow("key two names") << QStringList { "key", "1", "2" };
    QTest::newRow("key unknown option") << QStringList { "key", "1", "--short" };
    QTest::newRow("key --app without name") << QStringList { "key", "1", "--app" };
    // An empty name is an error and doesn't fall back to the default application.
    QTest::newRow("key --app empty") << QStringList { "key", "--app", "", "1" };
    QTest::newRow("screenshot without file") << QStringList { "screenshot" };
    QTest::newRow("screenshot empty file") << QStringList { "screenshot", "" };
    QTest::newRow("screenshot missing folder") << QStringList { "screenshot", "no/such/x.png" };
    // The folder exists, since init() creates the themes below it, so the name is refused for
    // being a folder and not for being absent.
    QTest::newRow("screenshot of a folder") << QStringList { "screenshot", "usr" };
    QTest::newRow("screenshot --wait without time")
        << QStringList { "screenshot", "x.png", "--wait" };
    QTest::newRow("screenshot --wait 0") << QStringList { "screenshot", "x.png", "--wait", "0" };
    QTest::newRow("screenshot --wait word")
        << QStringList { "screenshot", "--wait", "soon", "x.png" };
    QTest::newRow("idle with argument") << QStringList { "idle", "1" };
    QTest::newRow("theme without name") << QStringList { "theme" };
    QTest::newRow("theme path") << QStringList { "theme", "theme/Night" };
    QTest::newRow("theme up") << QStringList { "theme", ".." };
    // Refused although it has no slash and couldn't leave the themes' folder.
    QTest::newRow("theme dots inside") << QStringList { "theme", "a..b" };
    QTest::newRow("theme dot") << QStringList { "theme", "." };
    // Written as it stands, this name would add a line of its own, "X = 1", to the theme file.
    QTest::newRow("theme newline") << QStringList { "theme", "Night\nX = 1" };
    QTest::newRow("theme missing") << QStringList { "theme", "Dusk" };
    QTest::newRow("theme twice") << QStringList { "theme", "Night", "Sky" };
    QTest::newRow("language without code") << QStringList { "language" };
    QTest::newRow("language empty") << QStringList { "language", "" };
    QTest::newRow("language path") << QStringList { "language", "../en-us" };
    QTest::newRow("language space") << QStringList { "language", "en us" };
    QTest::newRow("clock alone") << QStringList { "clock" };
    QTest::newRow("clock bad word") << QStringList { "clock", "stop" };
    QTest::newRow("clock set alone") << QStringList { "clock", "set" };
    QTest::newRow("clock bad month") << QStringList { "clock", "set", "2024-13-01 00:00:00" };
    QTest::newRow("clock no seconds") << QStringList { "clock", "set", "2024-01-01 00:00" };
    QTest::newRow("clock bad option")
        << QStringList { "clock", "set", "2024-01-01 00:00:00", "--fast" };
    QTest::newRow("clock real with argument") << QStringList { "clock", "real", "now" };
    // Counts are never negative, and names fit the platform's channels.
    QTest::newRow("notify negative count") << QStringList { "notify", "add", "calls", "-1" };
    QTest::newRow("notify negative type") << QStringList { "notify", "add", "-3" };
    // One name of 300 characters serves the verbs that take a channel or an application, so that
    // each is shown to check the length.
    const QString longName(300, QLatin1Char('x'));
    QTest::newRow("send to a long channel") << QStringList { "send", longName, "ping()" };
    QTest::newRow("send to no channel") << QStringList { "send", "", "ping()" };
    QTest::newRow("watch a long channel") << QStringList { "watch", longName };
    QTest::newRow("key --app long") << QStringList { "key", "--app", longName, "1" };
    QTest::newRow("screenshot --app long")
        << QStringList { "screenshot", "--app", longName, "x.png" };
    QTest::newRow("app start long") << QStringList { "app", "start", longName };
    QTest::newRow("reload --app long") << QStringList { "reload", "--app", longName };
    QTest::newRow("memory alone") << QStringList { "memory" };
    QTest::newRow("memory word") << QStringList { "memory", "lots" };
    QTest::newRow("memory negative") << QStringList { "memory", "-5" };
    // Eight digits; the largest number that seven can hold is 9999999.
    QTest::newRow("memory past seven digits") << QStringList { "memory", "10000000" };
    QTest::newRow("memory three numbers") << QStringList { "memory", "1", "2", "3" };
}

void TestPhoneVerbs::badArgumentsExit2()
{
    QFETCH(QStringList, args);
    // Plays the application the verbs usually send to, so that a message sent in spite of bad
    // arguments would be caught.
    FakeApp sorbenix(QStringLiteral("Sorbenix"));
    // Taken before the run and compared after it, so the check doesn't depend on what init()
    // writes.
    const QByteArray theme = readFile(QLatin1String(ThemeFile));
    const QByteArray system = readFile(QLatin1String(SystemFile));
    QByteArray out;
    QByteArray err;
    QCOMPARE(run(args, &out, &err), 2);
    QVERIFY2(err.startsWith("ezxphone " + args.first().toUtf8() + ": "), err);
    QVERIFY(out.isEmpty());
    // Nothing was changed or sent on the way.
    QCOMPARE(readFile(QLatin1String(ThemeFile)), theme);
    QCOMPARE(readFile(QLatin1String(SystemFile)), system);
    // init() doesn't create this file, so finding it would mean that the verb had written
    // something.
    QVERIFY(!QFile::exists(phonePath(QStringLiteral("/ezxsim/phone.cfg"))));
    // A round trip to the bus daemon: whatever the verb sent has reached this process.
    QCopChannel::isRegistered(QStringLiteral("flush"));
    // Delivers what the round trip brought in; without it the list could be empty merely because
    // nothing had been handed over yet.
    QCoreApplication::processEvents();
    QVERIFY(sorbenix.got.isEmpty());
}

void TestPhoneVerbs::missingTargetsFail_data()
{
    QTest::addColumn<QStringList>("args");
    // 2 if the thing named doesn't exist, 1 if the request is sound but the phone isn't in a state
    // to fulfil it.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("language without its file") << QStringList { "language", "xx-yy" } << 2
                                               << QByteArray("there is no language file xx-yy");
    QTest::newRow("theme not there")
        << QStringList { "theme", "Dusk" } << 2 << QByteArray("there is no theme Dusk");
    QTest::newRow("track not there") << QStringList { "player", "track", "/mmc/mmca1/Music/b.mp3" }
                                     << 2 << QByteArray("there is no track /mmc/mmca1/Music/b.mp3");
    // The message repeats the path as it was typed and doesn't translate the player's "/MMC/" into
    // the phone's own folder.
    QTest::newRow("track of the player's card root") << QStringList { "player", "track",
        "/MMC/Music/b.mp3" } << 2 << QByteArray("there is no track /MMC/Music/b.mp3");
    QTest::newRow("track folder") << QStringList { "player", "track", "/mmc/mmca1/Music" } << 2
                                  << QByteArray("there is no track");
    // The file is planted as /mmc/mmca1/Music/a.mp3 and found under its "/MMC/" name. The missing
    // player is therefore reported only after the track was found.
    QTest::newRow("track there, no player") << QStringList { "player", "track", "/MMC/Music/a.mp3" }
                                            << 1 << QByteArray("no player runs");
    QTest::newRow("state without a phone state")
        << QStringList { "state" } << 1 << QByteArray("no phone state yet");
    // A bare word is looked up as a skin's name, while the path in the next row is taken as a
    // folder; the two messages differ accordingly.
    QTest::newRow("skin name not there")
        << QStringList { "skin", "check", "nosuchskin" } << 2 << QByteArray("no skin 'nosuchskin'");
    QTest::newRow("skin folder not there") << QStringList { "skin", "check", "./no/such/skin" } << 2
                                           << QByteArray("there is no skin folder ./no/such/skin");
}

void TestPhoneVerbs::missingTargetsFail()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    writeFile(QStringLiteral("/mmc/mmca1/Music/a.mp3"), "ID3");
    const QByteArray system = readFile(QLatin1String(SystemFile));
    QByteArray out;
    QByteArray err;
    QCOMPARE(run(args, &out, &err), status);
    // The reason has to stand in the first line, so that text printed after it can't satisfy the
    // check.
    const QByteArray first = err.left(err.indexOf('\n'));
    QVERIFY2(first.startsWith("ezxphone " + args.first().toUtf8()), err);
    QVERIFY2(first.contains(reason), err);
    QVERIFY(out.isEmpty());
    QCOMPARE(readFile(QLatin1String(SystemFile)), system);
}

void TestPhoneVerbs::playerStepsThroughTheFolder_data()
{
    QTest::addColumn<QByteArray>("lastPlayed"); // /tmp/rbcurrent before the start; "" for none
    QTest::addColumn<QString>("first");
    QTest::addColumn<QByteArrayList>("keys"); // what the idle screen sends on "EZX/Application/SDL"
    QTest::addColumn<QStringList>("then");
    // Names as the player writes them. On the phone's disk the same files lie below /mmc/mmca1/.
    const QString a = QStringLiteral("/MMC/Music/Band/Album/01 A.mp3");
    const QString b = QStringLiteral("/MMC/Music/Band/Album/02 b.mp3");
    const QString c = QStringLiteral("/MMC/Music/Band/Album/03 C.ogg");
    // Three steps to the right from the first track give the second, the third and, past the end,
    // the first again.
    QTest::newRow("no track yet: the card's first")
        << QByteArray() << a << QByteArrayList { "RIGHT", "RIGHT", "RIGHT" }
        << QStringList { b, c, a };
    // The remembered file doesn't exist, so the player starts at the first track, and a step to
    // the left from there wraps round to the last.
    QTest::newRow("a track that is gone: the card's first")
        << QByteArray("/MMC/Music/Band/Album/09 Gone.mp3\n") << a << QByteArrayList { "LEFT" }
        << QStringList { c };
    // From the second track: left gives the first, left again wraps to the third, the soft key
    // changes nothing, and right wraps to the first.
    QTest::newRow("the last one played")
        << QByteArray("/MMC/Music/Band/Album/02 b.mp3\n") << b
        << QByteArrayList { "LEFT", "LEFT", "LSOFTKEY", "RIGHT" } << QStringList { a, c, c, a };
}

// The simulated Rockbox starts on a track the phone holds, and the idle screen's RIGHT and
// LEFT move it along the track's folder.
void TestPhoneVerbs::playerStepsThroughTheFolder()
{
    QFETCH(QByteArray, lastPlayed);
    QFETCH(QString, first);
    QFETCH(QByteArrayList, keys);
    QFETCH(QStringList, then);
    // The picture isn't a track and has to be passed over; otherwise a step to the right from the
    // third track could land on it.
    for (const char *name : { "01 A.mp3", "02 b.mp3", "03 C.ogg", "cover.jpg" })
        writeFile(QStringLiteral("/mmc/mmca1/Music/Band/Album/") + name, "x");
    // A track in another folder. Stepping past the end of the album has to wrap round and not go
    // on to this one.
    writeFile(QStringLiteral("/mmc/mmca1/Music/Zebra/01 Z.mp3"), "x");
    if (!lastPlayed.isEmpty())
        writeFile(QStringLiteral("/tmp/rbcurrent"), lastPlayed);
    // The player's own file serves as the test's view of it; trimming drops the newline that ends
    // the line.
    const auto nowPlaying = [this] {
        return QString::fromUtf8(readFile(QStringLiteral("/tmp/rbcurrent"))).trimmed();
    };

    QProcess player;
    // Started directly, because run() would wait for a player that goes on until it is told to
    // quit.
    player.start(QStringLiteral(EZXPHONE), { QStringLiteral("player"), QStringLiteral("start") });
    QVERIFY(player.waitForStarted(5000));
    // A key sent before the player has its channel would be lost.
    QTRY_VERIFY_WITH_TIMEOUT(
        QCopChannel::isRegistered(QStringLiteral("EZX/Application/SDL")), 10000);
    // Being on the bus doesn't mean that the file is written yet, so the first track is waited for
    // as well. In the row with a missing track the old line is still there at first.
    QTRY_COMPARE(nowPlaying(), first);
    QStringList played;
    for (const QByteArray &key : keys) {
        const QString before = nowPlaying();
        QCopChannel::send(QStringLiteral("EZX/Application/SDL"), key);
        // This key must leave the track alone, so there is no change to wait for. The round trip
        // and the short pause give a wrong reaction time to show before the track is noted.
        if (key == "LSOFTKEY") {
            QCopChannel::isRegistered(QStringLiteral("flush"));
            QTest::qWait(100);
        } else {
            QTRY_VERIFY(nowPlaying() != before);
        }
        played << nowPlaying();
    }
    QCopChannel::send(QStringLiteral("EZX/Application/rockboxui.portrait"), "quit()");
    QVERIFY(player.waitForFinished(10000));
    QCOMPARE(played, then);
    // What the player says names the phone's files as every verb does; only its own file
    // keeps Rockbox's "/MMC/".
    const QByteArray said = player.readAllStandardError() + player.readAllStandardOutput();
    // "/MMC/Music/..." becomes "/mmc/mmca1/Music/...", the form the player's messages should use.
    QString firstOnPhone = first;
    firstOnPhone.replace(QLatin1String("/MMC/"), QLatin1String("/mmc/mmca1/"));
    QVERIFY2(said.contains("playing '" + firstOnPhone.toUtf8() + "'"), said);
    QVERIFY2(!said.contains("/MMC/"), said);
}

void TestPhoneVerbs::memory_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<qint64>("free"); // what the idle screen reads back
    // With a single number the verb sets the swap to 0, as the first row expects.
    QTest::addColumn<int>("swap");
    QTest::addColumn<bool>("linked"); // the phone's /proc a link to the PC's, as it once was
    QTest::newRow("free memory") << QStringList { "memory", "5120" } << qint64(5120) << 0 << false;
    QTest::newRow("free memory and swap")
        << QStringList { "memory", "30000", "1024" } << qint64(30000) << 1024 << false;
    QTest::newRow("less than the buffers")
        << QStringList { "memory", "1000" } << qint64(1000) << 0 << false;
    // Zero is a valid amount and mustn't be taken for a missing argument.
    QTest::newRow("nothing free") << QStringList { "memory", "0", "0" } << qint64(0) << 0 << false;
    QTest::newRow("over a link to the PC's /proc")
        << QStringList { "memory", "4096" } << qint64(4096) << 0 << true;
}

// The phone's memory file says what the verb was told, read as the idle screen reads it; the
// demo phone ships one of its own rather than the PC's.
void TestPhoneVerbs::memory()
{
    QFETCH(QStringList, args);
    QFETCH(qint64, free);
    QFETCH(int, swap);
    QFETCH(bool, linked);
    const MemInfo::Figures demo = MemInfo::read(QStringLiteral(DEMO_PHONE "/proc/meminfo"));
    // Keeps the constant in the code and the file shipped with the demo phone in step: changing
    // one without the other fails here.
    QCOMPARE(demo.memory, Sim::DemoFreeKb);
    QVERIFY(!QFileInfo(QStringLiteral(DEMO_PHONE "/proc")).isSymLink());
    // Such a link leads out of the phone's root to the machine's real /proc, where the verb can't
    // create its file. It has to put a real folder in its place, which the last check confirms.
    if (linked)
        QVERIFY(QFile::link(QStringLiteral("/proc"), phonePath(QStringLiteral("/proc"))));
    QCOMPARE(run(args), 0);
    const MemInfo::Figures figures = MemInfo::read(phonePath(QStringLiteral("/proc/meminfo")));
    QCOMPARE(figures.memory, free);
    QCOMPARE(figures.swap, swap);
    QVERIFY(!QFileInfo(phonePath(QStringLiteral("/proc"))).isSymLink());
}

void TestPhoneVerbs::helpOnEveryVerb_data()
{
    QTest::addColumn<QString>("verb");
    for (const char *verb :
        { "key", "screenshot", "idle", "theme", "language", "clock", "skin", "reload", "memory" })
        QTest::newRow(verb) << QString::fromLatin1(verb);
}

void TestPhoneVerbs::helpOnEveryVerb()
{
    QFETCH(QString, verb);
    QByteArray out;
    QCOMPARE(run({ verb, QStringLiteral("--help") }, &out), 0);
    QVERIFY2(out.startsWith("Usage: ezxphone " + verb.toUtf8()), out);
    QByteArray list;
    QCOMPARE(run({ QStringLiteral("--help") }, &list), 0);
    // The two leading spaces tie the match to an indented entry of the list, so a verb mentioned
    // in running text isn't enough.
    QVERIFY2(list.contains("  ezxphone " + verb.toUtf8()), list);
}

SORBENIX_TEST_GUILESS_MAIN(TestPhoneVerbs)

#include "tst_phoneverbs.moc"
