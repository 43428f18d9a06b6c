// The popups on the demo phone: a missed call announced with "ezxphone notify" pops up over
// the desktop and cancelling it withdraws both kinds, which "ezxphone serve" prints; digits
// typed with "ezxphone key" open the dialer and the call key places the call.

#include "demophone.h"
#include "testmain.h"

#include <QImage>
#include <QTest>

#include <memory>

namespace {

// Mean brightness of a band of rows.
double brightness(const QImage &image, int top, int bottom)
{
    double sum = 0;
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x, ++n)
            sum += qGray(image.pixel(x, y));
    }
    return n ? sum / n : 0;
}

} // namespace

class TestE2ePopups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void missedCallPopsUpAndIsWithdrawn();
    void typedNumberIsCalled();

private:
    int ezxphone(const QStringList &args) { return m_phone->ezxphone(args); }

    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2ePopups::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2ePopups::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

void TestE2ePopups::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

void TestE2ePopups::missedCallPopsUpAndIsWithdrawn()
{
    const QImage desktop = m_phone->screenshot();
    QCOMPARE(desktop.size(), QSize(240, 320));

    QCOMPARE(ezxphone({ QStringLiteral("notify"), QStringLiteral("add"), QStringLiteral("0") }), 0);
    QVERIFY(!m_phone->serve.lineWith({ "UNS/Server", "addItem(int,...)", "int:0" }).isEmpty());
    // The popup dims the desktop behind it.
    QImage shot;
    QVERIFY(QTest::qWaitFor(
        [&] {
            shot = m_phone->screenshot();
            return !shot.isNull()
                && brightness(shot, 30, 120) < brightness(desktop, 30, 120) * 0.75;
        },
        10000));
    shot.save(m_phone->filePath(QStringLiteral("missed.png")));

    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("F2") }), 0);
    const QByteArray calls = m_phone->serve.lineWith({ "removeItem(int,int)", "int:0 int:0" });
    QVERIFY2(!calls.isEmpty(), m_phone->serve.out);
    QVERIFY2(!m_phone->serve.lineWith({ "removeItem(int,int)", "int:3 int:3" }).isEmpty(),
        m_phone->serve.out);
    QVERIFY(m_phone->serve.out.indexOf("int:0 int:0") < m_phone->serve.out.indexOf("int:3 int:3"));
    // The desktop is back in front.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage after = m_phone->screenshot();
            return !after.isNull()
                && qAbs(brightness(after, 30, 120) - brightness(desktop, 30, 120)) < 2;
        },
        10000));
    QVERIFY(m_phone->sorbenix.running());
}

void TestE2ePopups::typedNumberIsCalled()
{
    for (const char *key : { "1", "2", "3", "F1" })
        QCOMPARE(ezxphone({ QStringLiteral("key"), QLatin1String(key) }), 0);
    const QByteArray line
        = m_phone->serve.lineWith({ "EZX/Platform/Server", "makeCall(QString)", "\"123\"" });
    QVERIFY2(!line.isEmpty(), m_phone->serve.out);
    QCOMPARE(m_phone->serve.out.count("makeCall"), 1);
    // The call key in the dialer placed the call; it did not also open the call log.
    QCOMPARE(m_phone->serve.out.count("launchApp"), 0);
    QVERIFY(m_phone->sorbenix.running());
}

SORBENIX_TEST_GUILESS_MAIN(TestE2ePopups)

#include "tst_e2e_popups.moc"
