// The keypad lock on the demo phone, driven as a user does: closing the slider locks the
// desktop after two clock ticks and opening it unlocks; the options menu's lock ends with the
// platform's lock or from the soft keys. What the soft-key bar shows is read off screenshots.

#include "demophone.h"
#include "testmain.h"

#include <QTest>

#include <memory>

namespace {

// The soft-key bar's right half, below the desktop's labels.
QImage rightSoftKey(const QImage &screen)
{
    return screen.copy(120, screen.height() - 24, 120, 24);
}

QImage leftSoftKey(const QImage &screen)
{
    return screen.copy(0, screen.height() - 24, 120, 24);
}

} // namespace

class TestE2eLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sliderLocksAndUnlocks();
    void menuLockEndsWithThePlatformsLock();
    void menuLockEndsFromTheSoftKeys();

private:
    bool key(const char *name)
    {
        return m_phone->ezxphone({ QStringLiteral("key"), QLatin1String(name) }) == 0;
    }
    // Lock keypad, the options menu's first item.
    void lockFromTheMenu();
    // What the desktop printed to its debug output contains text, within 20 s.
    bool traced(const QByteArray &text)
    {
        return QTest::qWaitFor(
            [&] {
                m_phone->sorbenix.pump();
                return m_phone->sorbenix.err.contains(text);
            },
            20000);
    }

    std::unique_ptr<DemoPhone> m_phone;
    QImage m_unlocked;
};

void TestE2eLock::initTestCase()
{
    DemoPhone::checkHost();
    // The lock step's trace lines tell when the ticks have counted.
    qputenv("QT_LOGGING_RULES", "sorbenix.actions.debug=true\nezx.shell.debug=true");
}

void TestE2eLock::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:30:00") }),
        0);
    m_unlocked = m_phone->screenshot();
    QVERIFY(!m_unlocked.isNull());
}

void TestE2eLock::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

void TestE2eLock::lockFromTheMenu()
{
    QVERIFY(key("SOFTLEFT"));
    QVERIFY(key("RETURN"));
    QVERIFY2(
        !m_phone->serve.lineWith({ "EZX/Platform/Server", "keyboardLock(int)", "1" }).isEmpty(),
        m_phone->serve.out);
}

void TestE2eLock::sliderLocksAndUnlocks()
{
    // The demo phone has no keypad lock program; the lock says so.
    m_phone->expectWarning(QStringLiteral("^warning: ezx.shell: no helper program .*/lockpad\""));
    // The demo phone starts with the slider open: nothing locks.
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("slider"), QStringLiteral("close") }), 0);
    QVERIFY2(traced("TIEMPO ESPERA: 10"), m_phone->sorbenix.err);
    QVERIFY(traced("lockpad"));
    const QImage locked = m_phone->screenshot();
    QVERIFY(rightSoftKey(locked) != rightSoftKey(m_unlocked));
    QVERIFY(leftSoftKey(locked) != leftSoftKey(m_unlocked));

    // Locked, the left soft key opens no menu.
    QVERIFY(key("SOFTLEFT"));
    QCOMPARE(m_phone->screenshot(), locked);

    QCOMPARE(m_phone->ezxphone({ QStringLiteral("slider"), QStringLiteral("open") }), 0);
    QTRY_COMPARE(rightSoftKey(m_phone->screenshot()), rightSoftKey(m_unlocked));
}

void TestE2eLock::menuLockEndsWithThePlatformsLock()
{
    lockFromTheMenu();
    const QImage locked = m_phone->screenshot();
    QVERIFY(rightSoftKey(locked) != rightSoftKey(m_unlocked));
    QByteArray out;
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("state") }, &out), 0);
    QVERIFY2(out.contains("KeypadLock = 1\n"), out);

    QCOMPARE(m_phone->ezxphone({ QStringLiteral("keypadlock"), QStringLiteral("off") }), 0);
    QTRY_COMPARE(rightSoftKey(m_phone->screenshot()), rightSoftKey(m_unlocked));
}

void TestE2eLock::menuLockEndsFromTheSoftKeys()
{
    lockFromTheMenu();
    // The right soft key asks; the left one in the popup unlocks.
    QVERIFY(key("SOFTRIGHT"));
    const QImage asking = m_phone->screenshot();
    QVERIFY(asking != m_unlocked);
    QVERIFY(key("SOFTLEFT"));
    QVERIFY2(
        !m_phone->serve.lineWith({ "EZX/Platform/Server", "keyboardLock(int)", "0" }).isEmpty(),
        m_phone->serve.out);
    QTRY_COMPARE(rightSoftKey(m_phone->screenshot()), rightSoftKey(m_unlocked));
    QCOMPARE(leftSoftKey(m_phone->screenshot()), leftSoftKey(m_unlocked));
    QVERIFY(m_phone->sorbenix.running());
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eLock)

#include "tst_e2e_lock.moc"
