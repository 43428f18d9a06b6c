// The demo phone driven by its keys: "ezxphone key" presses reach the idle screen, the arrows
// move the shortcut bar's highlight and the centre key launches the highlighted shortcut, which
// the simulator, as the application manager, reports by its registry name.

#include "demophone.h"
#include "testmain.h"

#include <QTest>

#include <memory>

namespace {

// The demo's second shortcut.
constexpr char ContactsId[] = "af7e4016-5df9-4e25-832a-5519ef607553";

} // namespace

class TestE2eKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void centreKeyLaunchesTheHighlightedShortcut();

private:
    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2eKeys::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2eKeys::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

void TestE2eKeys::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

void TestE2eKeys::centreKeyLaunchesTheHighlightedShortcut()
{
    // The first Right only shows the highlight on slot 1; the second moves it to slot 2.
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QStringLiteral("RIGHT") }), 0);
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QStringLiteral("RIGHT") }), 0);
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QStringLiteral("RETURN") }), 0);

    const QByteArray line = m_phone->serve.lineWith({ "/AM/Launcher", "launchApp", ContactsId });
    QVERIFY2(!line.isEmpty(), m_phone->serve.out);
    QVERIFY2(line.contains("=> Contacts"), line);
    // Only the centre key launched something.
    QCOMPARE(m_phone->serve.out.count("launchApp"), 1);
    QVERIFY(m_phone->sorbenix.running());
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eKeys)

#include "tst_e2e_keys.moc"
