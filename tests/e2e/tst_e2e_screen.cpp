// The phone's window server on the demo phone, driven as a user does: every way the idle screen
// starts a program shows that program on the phone's screen in front of the idle screen, the
// red key ends it and brings the idle screen back, keys go to the program in front, and the
// automatic lock counts only while the idle screen is in front. What the phone shows is read
// off the window server's screenshots and compared with the programs' own.

#include "demophone.h"
#include "testmain.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Qt 2 key codes of keys typed on the window server's keypad.
constexpr int HangUpKey = 0x1031; // F2
constexpr int DigitFive = 0x35;
constexpr int CentreKey = 0x1004; // Return

} // namespace

class TestE2eScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void launchShowsTheProgramInFront_data();
    void launchShowsTheProgramInFront();
    void keysGoToTheProgramInFront();
    void aHeldKeyStaysWithTheProgramItBeganIn();
    void autoLockCountsOnlyWithTheIdleScreenInFront_data();
    void autoLockCountsOnlyWithTheIdleScreenInFront();
    void clientDrawsWithoutOpenGL();

private:
    bool keys(const QStringList &names) { return m_phone->keys(names); }
    // A key typed on the window server's keypad, as the PC keyboard types it: pressed,
    // released, or both.
    enum Stroke { Press = 1, Release = 2, Both = 3 };
    bool type(int qt2Key, Stroke stroke = Both)
    {
        for (const int state : { 1, 0 }) {
            if (!(stroke & (state ? Press : Release)))
                continue;
            if (m_phone->ezxphone({ QStringLiteral("send"), QStringLiteral("EZX/WindowServer"),
                    QStringLiteral("key(int,int,int)"), QStringLiteral("int:%1").arg(qt2Key),
                    QStringLiteral("int:%1").arg(state), QStringLiteral("int:0") })
                != 0)
                return false;
        }
        return true;
    }
    QString front() const
    {
        QByteArray out;
        m_phone->ezxphone({ QStringLiteral("state") }, &out);
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("Front = "))
                return QString::fromUtf8(line.mid(8));
        }
        return QString();
    }
    // What the application alone draws (its own screenshot).
    QImage shotOf(const QString &app) const
    {
        const QString path = m_phone->filePath(QStringLiteral("app.png"));
        QFile::remove(path);
        if (m_phone->ezxphone({ QStringLiteral("screenshot"), path, QStringLiteral("--app"), app })
            != 0)
            return QImage();
        return QImage(path, "PNG");
    }
    // The program app is in front: the phone shows exactly what it draws.
    void verifyInFront(const QString &app)
    {
        QTRY_COMPARE_WITH_TIMEOUT(front(), app, 10000);
        QImage shown, own;
        const bool same = QTest::qWaitFor(
            [&] {
                shown = m_phone->screenshot();
                own = shotOf(app);
                return !shown.isNull() && shown == own;
            },
            10000);
        if (!same) {
            shown.save(m_phone->filePath(QStringLiteral("shown.png")));
            own.save(m_phone->filePath(QStringLiteral("own.png")));
        }
        QVERIFY2(same, qPrintable(app + QStringLiteral(": the phone shows something else")));
    }
    // What the desktop printed to its debug output contains text n times, within 30 s.
    bool traced(const QByteArray &text, int n = 1)
    {
        return QTest::qWaitFor(
            [&] {
                m_phone->sorbenix.pump();
                return m_phone->sorbenix.err.count(text) >= n;
            },
            30000);
    }

    std::unique_ptr<DemoPhone> m_phone;
    QImage m_idle;
};

void TestE2eScreen::initTestCase()
{
    DemoPhone::checkHost();
    QVERIFY(QFile::exists(QStringLiteral(EZXSCREEN)));
    // The clock's and the lock step's trace lines tell when ticks have counted.
    qputenv("QT_LOGGING_RULES", "sorbenix.actions.debug=true\nsorbenix.wallpaper.debug=true");
}

void TestE2eScreen::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->privatePhone().options().windowServer = QStringLiteral(EZXSCREEN);
    m_phone->copy();
    QVERIFY(!QTest::currentTestFailed());
    m_phone->startServe();
    QVERIFY(!QTest::currentTestFailed());
    // Frozen before the idle screen starts, so no tick of its clock changes what it shows.
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:30:00") }),
        0);
    m_phone->startSorbenix();
    QVERIFY(!QTest::currentTestFailed());
    verifyInFront(QStringLiteral("Sorbenix"));
    m_idle = m_phone->screenshot();
    QVERIFY(!m_idle.isNull());
}

void TestE2eScreen::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

void TestE2eScreen::launchShowsTheProgramInFront_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("program");

    QTest::newRow("a shortcut of the bar")
        << QStringList() << QStringList { "RIGHT", "RETURN" } << "Messages";
    QTest::newRow("an entry of the own menu")
        << QStringList() << QStringList { "SOFTRIGHT", "RIGHT", "RETURN" } << "Contacts";
    QTest::newRow("take a picture")
        << QStringList() << QStringList { "SOFTLEFT", "DOWN", "RETURN" } << "Camera";
    QTest::newRow("new message") << QStringList()
                                 << QStringList { "SOFTLEFT", "DOWN", "DOWN", "RETURN" }
                                 << "Newmessage";
    QTest::newRow("alarm") << QStringList()
                           << QStringList { "SOFTLEFT", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN",
                                  "DOWN", "RETURN" }
                           << "AlarmClock";
    QTest::newRow("new messages of the missed events")
        << QStringList { "notify", "add", "messages" } << QStringList { "DOWN", "RETURN" }
        << "Messages";
    QTest::newRow("a call from the dialer")
        << QStringList() << QStringList { "5", "5", "5", "1", "2", "3", "4", "F1" } << "Call";
}

void TestE2eScreen::launchShowsTheProgramInFront()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, program);
    if (!before.isEmpty()) {
        QCOMPARE(m_phone->ezxphone(before), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_phone->screenshot() != m_idle, 10000);
    }
    QVERIFY(this->keys(keys));
    verifyInFront(program);
    if (program == QLatin1String("Call")) {
        QByteArray out;
        QCOMPARE(m_phone->ezxphone({ QStringLiteral("state") }, &out), 0);
        QVERIFY2(out.contains("InCall = 1\n"), out);
    }

    // The red key ends the program; the idle screen is in front again.
    QVERIFY(type(HangUpKey));
    verifyInFront(QStringLiteral("Sorbenix"));
    QTRY_VERIFY(!QCopChannel::isRegistered(QStringLiteral("EZX/Application/") + program));
}

void TestE2eScreen::keysGoToTheProgramInFront()
{
    // From the options menu: a shortcut of the bar would leave its slide paused behind the
    // program, to go on when the idle screen is back in front.
    QVERIFY(keys({ QStringLiteral("SOFTLEFT"), QStringLiteral("DOWN"), QStringLiteral("RETURN") }));
    verifyInFront(QStringLiteral("Camera"));
    const QImage started = m_phone->screenshot();
    const QImage behind = shotOf(QStringLiteral("Sorbenix"));
    QVERIFY(!behind.isNull());

    // The stand-in shows the key it got; the idle screen would have opened its dialer.
    QVERIFY(type(DigitFive));
    QTRY_VERIFY(m_phone->screenshot() != started);
    verifyInFront(QStringLiteral("Camera"));

    QVERIFY(type(HangUpKey));
    verifyInFront(QStringLiteral("Sorbenix"));
    QCOMPARE(m_phone->screenshot(), behind);
}

void TestE2eScreen::aHeldKeyStaysWithTheProgramItBeganIn()
{
    // What the window server hands to each program, seen beside it on the bus.
    QCopChannel idle(QStringLiteral("EZX/Platform/Sorbenix"));
    QCopChannel messages(QStringLiteral("EZX/Platform/Messages"));
    QSignalSpy toIdle(&idle, &QCopChannel::received);
    QSignalSpy toMessages(&messages, &QCopChannel::received);
    QVERIFY(keys({ QStringLiteral("RIGHT") }));

    // The centre key's press launches the program; it is let go once that is in front.
    QVERIFY(type(CentreKey, Press));
    verifyInFront(QStringLiteral("Messages"));
    QVERIFY(type(CentreKey, Release));
    QVERIFY(type(DigitFive));
    // Only keys count: the screenshots ask on the same channels.
    const auto keysOf = [](const QSignalSpy &spy) {
        QList<QByteArray> keys;
        for (const QList<QVariant> &message : spy) {
            if (message.at(0).toByteArray() == "key(int,int,int)")
                keys << message.at(1).toByteArray().toHex();
        }
        return keys;
    };
    QTRY_COMPARE(keysOf(toMessages).size(), 2);
    QCOMPARE(keysOf(toMessages),
        QList<QByteArray>({ "000000350000000100000000", "000000350000000000000000" }));
    QTRY_VERIFY(!keysOf(toIdle).isEmpty());
    QCOMPARE(keysOf(toIdle).constLast(), QByteArray("000010040000000000000000"));
}

void TestE2eScreen::autoLockCountsOnlyWithTheIdleScreenInFront_data()
{
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("a program in front") << false;
    QTest::newRow("after the program ended") << true;
}

void TestE2eScreen::autoLockCountsOnlyWithTheIdleScreenInFront()
{
    QFETCH(bool, programEnds);
    // The demo phone has no keypad lock program; a lock says so.
    m_phone->expectWarning(QStringLiteral("^warning: ezx.shell: no helper program .*/lockpad\""));
    QVERIFY(keys({ QStringLiteral("RIGHT"), QStringLiteral("RETURN") }));
    verifyInFront(QStringLiteral("Messages"));
    m_phone->sorbenix.pump();
    const int ticks = int(m_phone->sorbenix.err.count("WALLCHANGERON"));
    const int counted = int(m_phone->sorbenix.err.count("TIEMPO ESPERA"));
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("slider"), QStringLiteral("close") }), 0);

    // Three ticks with the slider closed would have locked a desktop in front.
    QVERIFY2(traced("WALLCHANGERON", ticks + 3), m_phone->sorbenix.err);
    QCOMPARE(int(m_phone->sorbenix.err.count("TIEMPO ESPERA")), counted);
    QVERIFY(!m_phone->sorbenix.err.contains("lockpad"));
    if (!programEnds)
        return;

    QVERIFY(type(HangUpKey));
    verifyInFront(QStringLiteral("Sorbenix"));
    QVERIFY2(traced("TIEMPO ESPERA: 10"), m_phone->sorbenix.err);
    QVERIFY2(traced("lockpad"), m_phone->sorbenix.err);
}

// A client of the window server draws into shared memory: Mesa's EGL, its drivers and LLVM
// loaded in it would be 40 MB resident for nothing (Qt's Wayland client loads them to offer
// title bars).
void TestE2eScreen::clientDrawsWithoutOpenGL()
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_phone->sorbenix.process.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    const QRegularExpression mesa(
        QStringLiteral("\\S*(libEGL_mesa|_dri\\.so|libgallium|libLLVM)\\S*"));
    const QRegularExpressionMatch found = mesa.match(mapped);
    QVERIFY2(!found.hasMatch(), qPrintable(found.captured()));
}

SORBENIX_TEST_MAIN(TestE2eScreen)
#include "tst_e2e_screen.moc"
