// The demo phone's screen options, driven by its keys: the options menu opens them, the bar
// position chosen there is written, and once they close the bar stands where it was put.

#include "demophone.h"
#include "imagecompare.h"
#include "testmain.h"
#include "zconfig.h"

#include <QTest>

#include <memory>

class TestE2eSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void barPositionMovesTheBar();

private:
    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2eSettings::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2eSettings::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

void TestE2eSettings::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

void TestE2eSettings::barPositionMovesTheBar()
{
    const QString config = m_phone->phone("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg");
    QTRY_COMPARE(ZConfig(config, false).readEntry("AM", "BarPosition"), QStringLiteral("Up"));
    const QImage before = m_phone->screenshot();
    QVERIFY(!before.isNull());

    // The options menu's screen settings (its sixth item), then the shortcut-bar page.
    QVERIFY(m_phone->keys({ "SOFTLEFT", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RETURN" }));
    const QImage options = m_phone->screenshot();
    QVERIFY(Sim::meanDistance(before, options, QRect(0, 40, 240, 200)) > 20);
    QVERIFY(m_phone->keys({ "DOWN", "DOWN", "RETURN" }));
    // Bar position (third row); in its choice, "Left" (third).
    QVERIFY(m_phone->keys({ "DOWN", "DOWN", "RETURN", "DOWN", "DOWN", "RETURN" }));
    QTRY_COMPARE(ZConfig(config, false).readEntry("AM", "BarPosition"), QStringLiteral("Left"));
    // Back to the main page, and out.
    QVERIFY(m_phone->keys({ "F23", "F23" }));

    // The bar has left the top row for the left column: both places changed, the screen is
    // the desktop again.
    QImage after;
    QTRY_VERIFY_WITH_TIMEOUT((after = m_phone->screenshot(),
                                 Sim::meanDistance(options, after, QRect(0, 40, 240, 200)) > 20),
        10000);
    const QRect topRow(20, 30, 200, 36); // the slots at y 10, below the header
    const QRect leftColumn(8, 60, 36, 180); // the slots at x 10, y 30 to 210
    QVERIFY2(Sim::meanDistance(before, after, topRow) > 10, "the bar's old place is unchanged");
    QVERIFY2(
        Sim::meanDistance(before, after, leftColumn) > 10, "nothing came to the bar's new place");
    QVERIFY(m_phone->sorbenix.running());
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eSettings)
#include "tst_e2e_settings.moc"
