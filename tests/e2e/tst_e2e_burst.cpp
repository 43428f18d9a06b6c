// Bursts on the bus: any client of the session bus may send the idle screen thousands of
// messages back to back. Each row sends one burst from this process and then asks for a
// screenshot: the program must still be running and answer it.
//
// The second table presses each key that opens a window thousands of times on a fresh phone:
// every press after the first reaches the window the one before opened (or closed), never the
// handler that opened it again. The idle screen says how deep its key handlers went in a trace
// line ("ezx.keys"), and whether a bus message ever reached it in the middle of a step; its
// stack must stay small, and it must answer within 2 s of the burst (times the time factor of
// an emulated machine).

#include "demophone.h"
#include "testmain.h"
#include "wirenames.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

enum class Burst { HardKeys, PlatformKeys, Mixed };

QByteArray ints(std::initializer_list<qint32> values)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    for (const qint32 value : values)
        out << value;
    return data;
}

// Key codes around the phone's own (Qt 2 codes of the arrows, soft keys, digits and letters),
// with some of any value.
qint32 someKey(QRandomGenerator &random)
{
    static const qint32 near[] = { 0x1012, 0x1013, 0x1014, 0x1015, 0x1004, 0x1030, 0x1031, 0x1038,
        0x1039, 0x1016, 0x1017, 0x1024, 0x1026, 0x30, 0x39, 0x41, 0x5a, 0x20 };
    if (random.bounded(8) == 0)
        return qint32(random.generate());
    return near[random.bounded(int(std::size(near)))];
}

void sendOne(Burst burst, QRandomGenerator &random)
{
    const QString hardKeys = QLatin1String(Ezx::Wire::HardKeyChannel);
    const QString platform
        = QLatin1String(Ezx::Wire::PlatformChannelPrefix) + QStringLiteral("Sorbenix");
    const int kind = burst == Burst::Mixed ? random.bounded(5) : burst == Burst::HardKeys ? 0 : 1;
    switch (kind) {
    case 0:
        QCopChannel::send(
            hardKeys, "keyMsg(int,int)", ints({ qint32(random.generate()), random.bounded(3) }));
        break;
    case 1:
        QCopChannel::send(platform, "key(int,int,int)",
            ints({ someKey(random), random.bounded(2), random.bounded(2) }));
        break;
    case 2:
        QCopChannel::send(QLatin1String(Ezx::Wire::SorbenixChannel),
            random.bounded(2) ? QByteArray("UPDATE_MUSIC") : QByteArray("UPDATE_SCREEN"));
        break;
    case 3: {
        QByteArray junk(random.bounded(16), '\0');
        for (char &c : junk)
            c = char(random.bounded(256));
        QCopChannel::send(QLatin1String(Ezx::Wire::SystemChannel), "junk(int)", junk);
        break;
    }
    default:
        QCopChannel::send(hardKeys, "keyMsg(int,int)", ints({ someKey(random), 1 }));
        break;
    }
}

// What a key burst presses: a key (Qt 2 code) with so many repeats before each release, or a
// missed-call notice added and withdrawn.
struct Press
{
    qint32 code = 0; // 0: a missed-call notice
    int repeats = 0;
};

void sendPress(const Press &press)
{
    const QString platform
        = QLatin1String(Ezx::Wire::PlatformChannelPrefix) + QStringLiteral("Sorbenix");
    if (press.code == 0) {
        // As the notification server says it: a missed call (type 0), then its withdrawal.
        const QString notices = QLatin1String(Ezx::Wire::NotificationChannel);
        QCopChannel::send(notices, "addItem(int,...)", ints({ 0, 0 }));
        QCopChannel::send(notices, "removeItem(int,int)", ints({ 0, 0 }));
        return;
    }
    QCopChannel::send(platform, "key(int,int,int)", ints({ press.code, 1, 0 }));
    for (int i = 0; i < press.repeats; ++i)
        QCopChannel::send(platform, "key(int,int,int)", ints({ press.code, 1, 1 }));
    QCopChannel::send(platform, "key(int,int,int)", ints({ press.code, 0, 0 }));
}

// The stack's high-water mark: the kernel never shrinks the mapping a deep recursion grew.
qint64 stackKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmStk:\\s*(\\d+) kB"))
                                          .match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// The deepest nesting the idle screen reported; 0 when it said nothing.
int deepestNesting(const QByteArray &err)
{
    int deepest = 0;
    const QRegularExpression line(QStringLiteral("deepest key-handler nesting (\\d+)"));
    for (auto it = line.globalMatch(QString::fromUtf8(err)); it.hasNext();)
        deepest = qMax(deepest, it.next().captured(1).toInt());
    return deepest;
}

#ifndef BURST_ANSWER_MS
#define BURST_ANSWER_MS 2000
#endif

} // namespace

Q_DECLARE_METATYPE(QList<Press>)

class TestE2eBurst : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void programAnswersAfterABurst_data();
    void programAnswersAfterABurst();
    void keysThatOpenWindows_data();
    void keysThatOpenWindows();

private:
    static void expectBurstWarnings(DemoPhone &phone);

    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2eBurst::initTestCase()
{
    DemoPhone::checkHost();
    // The idle screen's key-handler nesting, on its standard error.
    qputenv("QT_LOGGING_RULES", "ezx.keys.debug=true");
    // One phone for the whole table: each burst comes on top of the ones before it.
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

void TestE2eBurst::init()
{
    if (m_phone)
        expectBurstWarnings(*m_phone);
}

// The bursts press keys of random codes, which the application names and drops.
void TestE2eBurst::expectBurstWarnings(DemoPhone &phone)
{
    phone.expectWarning(QStringLiteral("^warning: ezx.application: No phone key has the code "));
    // A burst beyond what the key queue holds is dropped, and said so.
    phone.expectWarning(
        QStringLiteral("^warning: ezx.application: The key queue was full: [0-9]+ keys dropped$"));
}

void TestE2eBurst::cleanup()
{
    if (m_phone)
        m_phone->checkWarnings();
}

void TestE2eBurst::cleanupTestCase()
{
    if (m_phone)
        m_phone->stop();
    m_phone.reset();
}

void TestE2eBurst::programAnswersAfterABurst_data()
{
    QTest::addColumn<Burst>("burst");
    QTest::addColumn<int>("count");
    QTest::newRow("1 000 keyMsg") << Burst::HardKeys << 1000;
    QTest::newRow("10 000 keyMsg") << Burst::HardKeys << 10000;
    QTest::newRow("random key(int,int,int)") << Burst::PlatformKeys << 3000;
    QTest::newRow("mixed") << Burst::Mixed << 10000;
}

void TestE2eBurst::programAnswersAfterABurst()
{
    QFETCH(Burst, burst);
    QFETCH(int, count);
    QVERIFY(m_phone->sorbenix.running());
    QRandomGenerator random(quint32(count) * 7 + quint32(burst));
    // This process's connection writes what it sends from the event loop: a turn of it every
    // few messages puts the burst on the bus as fast as the daemon takes it.
    for (int i = 0; i < count; ++i) {
        sendOne(burst, random);
        if (i % 32 == 31)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // The screenshot waits behind the burst; a crash or a stack overflow ends the program.
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(shot = m_phone->screenshot()).isNull() || !m_phone->sorbenix.running(),
        TestSupport::scaledMs(120000));
    m_phone->sorbenix.pump();
    QVERIFY2(m_phone->sorbenix.running(), m_phone->sorbenix.err.right(2000));
    QCOMPARE(shot.size(), QSize(240, 320));
}

void TestE2eBurst::keysThatOpenWindows_data()
{
    QTest::addColumn<QList<Press>>("presses");
    QTest::addColumn<int>("rounds");
    const Press softRight { 0x103a }, softLeft { 0x1038 }, digit { 0x35 }, volumeUp { 0x1016 },
        call { 0x1030 }, cancel { 0x1031 }, clear { 0x1032 }, notice { 0 };
    // The own menu, the options menu, the dialer, the alert profiles, the phone, the missed
    // events and the quit question; then four keys at once with notices coming and going.
    QTest::newRow("right soft key") << QList<Press> { softRight } << 10000;
    QTest::newRow("left soft key") << QList<Press> { softLeft } << 10000;
    QTest::newRow("a digit") << QList<Press> { digit } << 10000;
    QTest::newRow("volume up") << QList<Press> { volumeUp } << 10000;
    QTest::newRow("call key") << QList<Press> { call } << 10000;
    QTest::newRow("missed-call notice") << QList<Press> { notice } << 10000;
    QTest::newRow("F3 held") << QList<Press> { Press { 0x1032, 6 } } << 10000;
    QTest::newRow("four keys and notices")
        << QList<Press> { digit, softRight, cancel, clear, notice } << 15000;
}

void TestE2eBurst::keysThatOpenWindows()
{
    QFETCH(QList<Press>, presses);
    QFETCH(int, rounds);
    // A phone of its own: what the rows before left open does not take this row's keys.
    m_phone->stop();
    m_phone = std::make_unique<DemoPhone>();
    expectBurstWarnings(*m_phone);
    m_phone->start();
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!m_phone->screenshot().isNull());

    for (int i = 0; i < rounds; ++i) {
        for (const Press &press : presses)
            sendPress(press);
        if (i % 16 == 15)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();

    QElapsedTimer sinceBurst;
    sinceBurst.start();
    const QString shot = m_phone->filePath(QStringLiteral("after.png"));
    QByteArray err;
    const int status
        = m_phone->ezxphone({ QStringLiteral("screenshot"), shot, QStringLiteral("--wait"),
                                QString::number(TestSupport::scaledMs(BURST_ANSWER_MS)) },
            nullptr, &err);
    const qint64 answeredMs = sinceBurst.elapsed();
    m_phone->sorbenix.pump();
    const QByteArray &log = m_phone->sorbenix.err;
    QVERIFY2(m_phone->sorbenix.running(), log.right(2000));
    QVERIFY2(status == 0, err + QByteArray(" after ") + QByteArray::number(answeredMs) + " ms");
    QVERIFY2(!log.contains("Recursive call"), log.right(2000));
    const qint64 stack = stackKiB(m_phone->sorbenix.process.processId());
    QVERIFY2(stack > 0 && stack < 1024, qPrintable(QStringLiteral("stack %1 KiB").arg(stack)));
    // The desktop, a window it opened, and one that window opened: never the same again.
    const int nesting = deepestNesting(log);
    qInfo(
        "answered after %lld ms; stack %lld KiB; key handlers %d deep", answeredMs, stack, nesting);
    QVERIFY2(nesting <= 3, qPrintable(QString::number(nesting)));
    // And no message of the bus reached it in the middle of a step that lets events run.
    QVERIFY2(!log.contains("bus messages delivered in the middle of a step"),
        log.mid(log.indexOf("bus messages delivered"), 200).constData());
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eBurst)

#include "tst_e2e_burst.moc"
