// The installed idle screen: "cmake --install" into a temporary prefix, then the sorbenix of
// that prefix's bin/ on the demo phone. It finds its program directory from where it was
// installed, so it shows the same desktop as the build tree's sorbenix at the same moment.

#include "demophone.h"
#include "testmain.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestE2eInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedProgramFindsItsFiles();
    void phoneLauncherWithoutDisplay();

private:
    QImage desktopOf(DemoPhone &phone, const QString &sorbenix);

    QTemporaryDir m_prefix;
};

void TestE2eInstall::initTestCase()
{
    DemoPhone::checkHost();
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
            m_prefix.path() });
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(
        install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll());
}

// The desktop that this sorbenix shows on the phone at a frozen moment; it is stopped again.
QImage TestE2eInstall::desktopOf(DemoPhone &phone, const QString &sorbenix)
{
    phone.sorbenixPath = sorbenix;
    phone.startSorbenix();
    if (QTest::currentTestFailed())
        return QImage();
    const QImage shot = phone.screenshot();
    phone.stopSorbenix();
    return shot;
}

void TestE2eInstall::installedProgramFindsItsFiles()
{
    const QString bin = m_prefix.filePath(QStringLiteral("bin/sorbenix"));
    QVERIFY(QFileInfo(bin).isExecutable());
    QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("bin/ezxphone"))).isExecutable());
    QVERIFY(
        QFileInfo(m_prefix.filePath(QStringLiteral("lib/sorbenix/ezxthemesetup"))).isExecutable());
    QVERIFY(QFileInfo::exists(
        m_prefix.filePath(QStringLiteral("share/applications/sorbenix.desktop"))));
    QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("share/sorbenix/keypad.kmap"))).size() > 0);

    DemoPhone phone;
    phone.copy();
    phone.startServe();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(phone.ezxphone({ QStringLiteral("clock"), QStringLiteral("set"),
                 QStringLiteral("2026-04-03 09:30:00") }),
        0);

    const QImage installed = desktopOf(phone, bin);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(installed.size(), QSize(240, 320));
    const QImage built = desktopOf(phone, QStringLiteral(SORBENIX));
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(built.size(), QSize(240, 320));
    // Missing languages, skins or hands would show as missing texts and pictures.
    QVERIFY(installed == built);
    phone.stop();
}

// sorbenix-phone with no display and no Qt platform: the phone runs off-screen and says so,
// where Qt alone would abort.
void TestE2eInstall::phoneLauncherWithoutDisplay()
{
    DemoPhone phone;
    phone.copy();
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = phone.environment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    Program launcher;
    launcher.process.setProcessEnvironment(env);
    launcher.process.start(m_prefix.filePath(QStringLiteral("bin/sorbenix-phone")), {});
    QVERIFY(launcher.process.waitForStarted(5000));
    QVERIFY2(launcher.printed("sorbenix-phone: no display; the idle screen runs off-screen (see "
                              "ezxphone screenshot)"),
        launcher.err);
    QTRY_VERIFY_WITH_TIMEOUT(
        QCopChannel::isRegistered(QLatin1String(DemoPhone::AppChannel)) || !launcher.running(),
        DemoPhone::StartMs);
    launcher.pump();
    QVERIFY2(launcher.running(), launcher.err);
    QVERIFY(!phone.screenshot().isNull());
    launcher.stop();
    QTRY_VERIFY_WITH_TIMEOUT(
        !QCopChannel::isRegistered(QLatin1String(DemoPhone::AppChannel)), 10000);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eInstall)
#include "tst_e2e_install.moc"
