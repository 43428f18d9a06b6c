// Bursts on the bus: any client of the session bus may send the idle screen thousands of
// messages back to back. Each row sends one burst from this process and then asks for a
// screenshot: the program must still be running and answer it.

#include "demophone.h"
#include "testmain.h"
#include "wirenames.h"

#include <QDataStream>
#include <QRandomGenerator>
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

} // namespace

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

private:
    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2eBurst::initTestCase()
{
    DemoPhone::checkHost();
    // One phone for the whole table: each burst comes on top of the ones before it.
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

// The bursts press keys of random codes, which the application names and drops.
void TestE2eBurst::init()
{
    if (!m_phone)
        return;
    m_phone->expectWarning(QStringLiteral("^warning: ezx.application: No phone key has the code "));
    // A fault, not a wish: a platform key reaches the desktop while its dialer runs and asks
    // for the dialer again, which Qt refuses. Listed until the keys go to the popup in front.
    m_phone->expectWarning(QStringLiteral("^warning: QDialog::exec: Recursive call detected$"));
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

SORBENIX_TEST_GUILESS_MAIN(TestE2eBurst)

#include "tst_e2e_burst.moc"
