// The demo phone's theme setup program, run by the screen settings' "Phone theme" row: it
// lists the themes, the one chosen becomes the phone's, and the desktop takes its wallpaper.

#include "busname.h"
#include "demophone.h"
#include "imagecompare.h"
#include "qcopchannel.h"
#include "testmain.h"
#include "zconfig.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QTest>

#include <memory>

class TestE2eTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void phoneThemeRowRunsTheChooser();
    void chooserEndsWithServe();

private:
    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2eTheme::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2eTheme::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

void TestE2eTheme::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

// The screen settings' first row runs the demo phone's theme setup program; the theme chosen
// there becomes the phone's, and the desktop takes its wallpaper.
void TestE2eTheme::phoneThemeRowRunsTheChooser()
{
    const QString themeFile = m_phone->phone("/ezxlocal/download/appwrite/setup/ezx_theme.cfg");
    const auto currentSkin
        = [&] { return ZConfig(themeFile, false).readEntry("THEME_GROUP_LOG", "CurrentSkin"); };
    QCOMPARE(currentSkin(), QStringLiteral("/usr/language/theme/Sky"));
    const QImage before = m_phone->screenshot();
    QVERIFY(!before.isNull());

    QVERIFY(
        m_phone->keys({ "SOFTLEFT", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RETURN", "RETURN" }));
    const QString chooser = QStringLiteral("EZX/Platform/Themesetup");
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(chooser), DemoPhone::StartMs);
    const QString shot = m_phone->filePath(QStringLiteral("chooser.png"));
    QCOMPARE(m_phone->ezxphone({ "screenshot", "--app", "Themesetup", shot }), 0);
    // Two rows, Night over Sky: the highlight (the current theme) on the second.
    const QImage list(shot);
    QVERIFY(Sim::meanDistance(list, before, QRect(0, 30, 240, 50)) > 20);
    for (const char *key : { "UP", "RETURN" })
        QCOMPARE(m_phone->ezxphone({ "key", "--app", "Themesetup", key }), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QCopChannel::isRegistered(chooser), 10000);
    QCOMPARE(currentSkin(), QStringLiteral("/usr/language/theme/Night"));

    QVERIFY(m_phone->keys({ "F23" }));
    QImage after;
    const QRect sky(0, 120, 240, 100); // below the bar, above the clock: wallpaper only
    QTRY_VERIFY_WITH_TIMEOUT(
        (after = m_phone->screenshot(), Sim::meanDistance(before, after, sky) > 40), 10000);
    QVERIFY(m_phone->sorbenix.running());
}

// The chooser the idle screen started is a program of the phone: it ends when serve does, even
// while the idle screen waits for it, and leaves no process on a phone that is gone.
void TestE2eTheme::chooserEndsWithServe()
{
    QVERIFY(
        m_phone->keys({ "SOFTLEFT", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RETURN", "RETURN" }));
    const QString chooser = QStringLiteral("EZX/Platform/Themesetup");
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(chooser), DemoPhone::StartMs);
    const QDBusReply<uint> pid
        = QDBusConnection::sessionBus().interface()->servicePid(Ezx::qcopBusName(chooser));
    QVERIFY(pid.isValid());
    const QString proc = QStringLiteral("/proc/%1").arg(pid.value());
    QVERIFY(QFileInfo::exists(proc));

    m_phone->serve.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!QCopChannel::isRegistered(chooser), 10000);
    // Ended and taken back by the idle screen, which waited for it.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(proc), 10000);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eTheme)
#include "tst_e2e_theme.moc"
