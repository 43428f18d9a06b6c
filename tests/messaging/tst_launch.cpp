// Launching, checked on what another process receives: the button programs, shortcuts through
// the registry dump (action entries and applications), the simulator's answer to a launch, and
// the shell lines.

#include "../desktop/desktopfixture.h"

#include "desktopstate.h"
#include "globals.h"
#include "launch.h"
#include "platformserver.h"
#include "qcopchannel.h"
#include "screenx.h"
#include "wirenames.h"

#include <QProcess>

#include <memory>
#include <vector>

using namespace DesktopFixture;

namespace {

// The 16 UUID bytes as 32 hex digits without braces or dashes, which is how the listening process
// prints them. The first group, 6aff7618, comes out in the order it is written.
const QByteArray AlarmBytes = "6aff7618c94048d9ad3b3106d9a884c2";
const QByteArray PhoneBytes = "ce59717dfb234b7c880025ce613f4042";
// This is 32 characters of "0", the hex text of sixteen zero bytes, and not 32 zero bytes.
const QByteArray NilBytes(32, '0');

// What zmsgpeer prints for a QString argument: Qt's encoding, UTF-16 big-endian.
QByteArray stringHex(const QString &text)
{
    return Ezx::PlatformServer::stringArg(text).toHex();
}

} // namespace

// Checks that nothing was sent do not wait for a timeout. A marker message follows the call under
// test, and the marker has to be the next line the listener prints, so a stray message fails the
// comparison at once.
class TestLaunch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void runProgLaunchesItsButton_data();
    void runProgLaunchesItsButton();
    void shortcutsFollowTheRegistryDump_data();
    void shortcutsFollowTheRegistryDump();
    void simulatorAnswersWithTheRegistryName();
    void shellLinesRunInsideThePhone();

private:
    // A process printing one line per message it gets on the channel.
    QProcess *listen(const char *channel);
    QProcess *start(const QString &program, const QStringList &args);
    // The next line the process prints, trimmed; empty after 10 s without one.
    static QByteArray nextLine(QProcess *process);

    std::unique_ptr<Phone> m_phone;
    // Owns the helper processes. The raw pointers that start() and listen() return are good until
    // cleanup() clears this list.
    std::vector<std::unique_ptr<QProcess>> m_children;
};

void TestLaunch::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // desk is a global, so what one row left in it would otherwise carry over into the next.
    desk = DesktopState();
    desk.selectionHidden = 0;
}

void TestLaunch::cleanup()
{
    // A child gets the end of its input, then a request to terminate, and is killed after 5 s.
    // They are cleared before the phone goes, so none outlives the device root it was started
    // with.
    for (const auto &child : m_children) {
        child->closeWriteChannel();
        child->terminate();
        if (!child->waitForFinished(5000))
            child->kill();
    }
    m_children.clear();
    m_phone.reset();
}

QProcess *TestLaunch::start(const QString &program, const QStringList &args)
{
    auto child = std::make_unique<QProcess>();
    // The child's error output goes straight to the test's own, which leaves nextLine() with
    // standard output alone.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(program, args);
    if (!child->waitForStarted(5000))
        return nullptr;
    // Ownership passes to the list once the process runs. On a failed start the local pointer
    // destroys it and the caller gets null.
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

QProcess *TestLaunch::listen(const char *channel)
{
    QProcess *peer
        = start(QStringLiteral(ZMSG_PEER), { QStringLiteral("listen"), QLatin1String(channel) });
    // Waiting for "ready" keeps a message sent right after this call from going out before the
    // peer listens. After another first line the caller gets null, while the process stays in
    // m_children for cleanup().
    return peer && nextLine(peer) == "ready" ? peer : nullptr;
}

QByteArray TestLaunch::nextLine(QProcess *process)
{
    // Output can arrive in pieces, so this loops until a whole line is there. The 10 s apply to
    // each wait, not to the sum of them.
    while (!process->canReadLine()) {
        if (!process->waitForReadyRead(10000))
            return QByteArray();
    }
    return process->readLine().trimmed();
}

void TestLaunch::runProgLaunchesItsButton_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("sent"); // hex of the UUID, empty when nothing goes out

    QTest::newRow("identifier") << "Exec5" << Launch::AlarmId << AlarmBytes;
    QTest::newRow("upper-case identifier")
        << "Exec5"
        << "{6AFF7618-C940-48D9-AD3B-3106D9A884C2}" << AlarmBytes;
    // The closing brace at the end decides whether a message goes out, not whether the text is a
    // UUID: "}" alone sends 32 zeros, while a full identifier that lacks it sends nothing.
    QTest::newRow("braces that hold no UUID: the nil UUID") << "Exec5"
                                                            << "{not-an-application}" << NilBytes;
    QTest::newRow("a lone brace") << "Exec5"
                                  << "}" << NilBytes;
    QTest::newRow("program path: nothing") << "Exec5"
                                           << "/usr/SYSqtapp/alarm/alarm" << QByteArray();
    QTest::newRow("identifier without its closing brace: nothing")
        << "Exec5"
        << "{6aff7618-c940-48d9-ad3b-3106d9a884c2" << QByteArray();
    QTest::newRow("empty: nothing") << "Exec5"
                                    << "" << QByteArray();
    // The test presses button 5 in every row, so a value stored under Exec4 must not be picked up.
    QTest::newRow("another button's key: nothing") << "Exec4" << Launch::AlarmId << QByteArray();
}

void TestLaunch::runProgLaunchesItsButton()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, sent);
    m_phone->config(QStringLiteral("BUTTONS"), key, value);
    QProcess *launcher = listen(Ezx::Wire::LauncherChannel);
    QVERIFY(launcher);
    ScreenX screen(nullptr, nullptr, 0);
    // Set again after the screen is built, so that the 1 checked below comes from RunProg().
    desk.selectionHidden = 0;

    screen.RunProg(5);
    // Holds in every row, including those where the button launches nothing.
    QCOMPARE(desk.selectionHidden, 1);
    // One sender's messages arrive in order: the marker comes right after whatever RunProg sent.
    LaunchApplication(QLatin1String(Launch::PhoneId));

    // For the value "}" the listener prints 32 zeros and then the phone's bytes. For an empty
    // value the phone's bytes must come first.
    if (!sent.isEmpty())
        QCOMPARE(nextLine(launcher), "got launchApp " + sent);
    QCOMPARE(nextLine(launcher), "got launchApp " + PhoneBytes);
}

void TestLaunch::shortcutsFollowTheRegistryDump_data()
{
    // Null and empty differ in these columns: a null dump writes no file, and a null action
    // expects no action, whereas "" expects an action with an empty name.
    QTest::addColumn<QByteArray>("dump"); // null: no dump file
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("launched"); // hex of the UUID, empty when none
    QTest::addColumn<QString>("action"); // null when no action runs

    const QByteArray camera = "[6aff7618-c940-48d9-ad3b-3106d9a884c2]\nName = Camera\n"
                              "Type = 4\nAction = TakingPhoto\n";
    QTest::newRow("action entry runs its action")
        << camera << Launch::AlarmId << QByteArray() << "TakingPhoto";
    QTest::newRow("action entry without an action runs the empty one")
        << QByteArray("[6aff7618-c940-48d9-ad3b-3106d9a884c2]\nType = 4\n") << Launch::AlarmId
        << QByteArray() << "";
    QTest::newRow("application entry")
        << QByteArray("[6aff7618-c940-48d9-ad3b-3106d9a884c2]\nName = Alarm\nType = 0\n")
        << Launch::AlarmId << AlarmBytes << QString();
    QTest::newRow("group missing from the dump")
        << QByteArray("[ba63e2ca-089c-4a95-8e13-81522eed47a0]\nType = 4\nAction = Other\n")
        << Launch::AlarmId << AlarmBytes << QString();
    QTest::newRow("no dump at all") << QByteArray() << Launch::AlarmId << AlarmBytes << QString();
    // "four" does not convert to a number, so the entry is launched as an application although it
    // has an action.
    QTest::newRow("type that is no number")
        << QByteArray("[6aff7618-c940-48d9-ad3b-3106d9a884c2]\nType = four\nAction = X\n")
        << Launch::AlarmId << AlarmBytes << QString();
    // The group is the value less its first character and its last "}", whatever they are.
    QTest::newRow("action found by the group rule")
        << QByteArray("[a}bc]\nType = 4\nAction = Notes\n") << "xa}b}c" << QByteArray() << "Notes";
    QTest::newRow("value without a brace: nothing")
        << camera << "6aff7618-c940-48d9-ad3b-3106d9a884c2" << QByteArray() << QString();
    QTest::newRow("empty value: nothing") << camera << "" << QByteArray() << QString();
}

void TestLaunch::shortcutsFollowTheRegistryDump()
{
    QFETCH(QByteArray, dump);
    QFETCH(QString, value);
    QFETCH(QByteArray, launched);
    QFETCH(QString, action);
    if (!dump.isNull())
        QVERIFY(m_phone->write(QStringLiteral("/tmp/AMmenu"), dump));
    QProcess *launcher = listen(Ezx::Wire::LauncherChannel);
    QVERIFY(launcher);
    QProcess *server = listen(Ezx::Wire::PlatformServerChannel);
    QVERIFY(server);

    // In the group rule row "xa}b}c" loses its "x" and then its last "}", which gives "a}bc", the
    // group in the dump. A shortcut can end up on either channel, so a marker follows on both.
    LaunchShortcut(value);
    LaunchApplication(QLatin1String(Launch::PhoneId));
    Ezx::PlatformServer::request("marker()");

    if (!launched.isEmpty())
        QCOMPARE(nextLine(launcher), "got launchApp " + launched);
    QCOMPARE(nextLine(launcher), "got launchApp " + PhoneBytes);
    // Tested with isNull(), because the row with the empty action still expects an invokeAction
    // message.
    if (!action.isNull())
        QCOMPARE(nextLine(server), "got invokeAction(QString) " + stringHex(action));
    QCOMPARE(nextLine(server), QByteArray("got marker()"));
}

void TestLaunch::simulatorAnswersWithTheRegistryName()
{
    // The desktop makes the dump from the registries when it starts.
    QVERIFY(m_phone->write(QStringLiteral("/usr/data_resource/preloadapps/SysRegistry"),
        "[6aff7618-c940-48d9-ad3b-3106d9a884c2]\nName = Alarm\nType = 0\n"));
    m_phone->config(QStringLiteral("BUTTONS"), QStringLiteral("Exec5"), Launch::AlarmId);
    // The simulator takes the device root from the environment this process set.
    QProcess *serve = start(QStringLiteral(EZXPHONE), { QStringLiteral("serve") });
    QVERIFY(serve);
    // start() returns once the process exists, which is before it listens. A launch sent earlier
    // could be missed.
    QTRY_VERIFY_WITH_TIMEOUT(
        QCopChannel::isRegistered(QLatin1String(Ezx::Wire::LauncherChannel)), 10000);
    ScreenX screen(nullptr, nullptr, 0);

    screen.RunProg(5);
    LaunchShortcut(QLatin1String(Launch::PhoneId));

    // Skips whatever else the simulator prints. After 10 s of silence nextLine() returns an empty
    // line, which ends the loop and fails the comparison instead of hanging.
    QByteArray line;
    do {
        line = nextLine(serve);
    } while (!line.isEmpty() && !line.startsWith("/AM/Launcher"));
    QCOMPARE(line, "/AM/Launcher launchApp uuid:" + QByteArray(Launch::AlarmId) + " => Alarm");
    // The registry written above has no group for this identifier, so the simulator has no name to
    // give.
    QCOMPARE(nextLine(serve),
        "/AM/Launcher launchApp uuid:" + QByteArray(Launch::PhoneId) + " => unknown");
}

void TestLaunch::shellLinesRunInsideThePhone()
{
    // A helper that is not installed is no error, only a warning that names it, and a
    // background line returns at once.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(
            QStringLiteral("^no helper program \"/ezxlocal/Vorlaxen/usr/bin/torchlight\"")));
    RunShellCommand(QStringLiteral("/ezxlocal/Vorlaxen/usr/bin/torchlight &"));
    RunShellCommand(QStringLiteral("echo \"[SORBENIX]\" > /tmp/pid"));
    // The shell line names /tmp/pid as the phone sees it, and path() gives the place on the host
    // where that file must have landed.
    QFile pid(m_phone->path(QStringLiteral("/tmp/pid")));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QCOMPARE(pid.readAll(), QByteArray("[SORBENIX]\n"));
    RunShellCommand(QStringLiteral("rm /tmp/pid"));
    QVERIFY(!QFile::exists(pid.fileName()));
}

DESKTOP_TEST_MAIN(TestLaunch)
#include "tst_launch.moc"
