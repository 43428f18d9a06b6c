// Start-up and shutdown of the desktop on a temporary phone and program directory.

#include "configfiles.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "globals.h"
#include "phonestate.h"
#include "qcopchannel.h"
#include "screenx.h"
#include "startup.h"
#include "testmain.h"
#include "zapplication.h"
#include "zconfig.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The program directory of this test run: argv[0] of the application object points into it.
QString testAppDir;

// The content is flushed when file goes out of scope, so a caller may read the path straight
// after.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// findChildren() also searches deeper descendants; the sort makes the result independent of the
// order in which the channels were created.
QStringList listenedChannels(const QObject *owner)
{
    QStringList channels;
    for (const QCopChannel *channel : owner->findChildren<QCopChannel *>())
        channels << channel->channel();
    channels.sort();
    return channels;
}

} // namespace

// The tests share one application object and one program directory, made in main(), while init()
// gives each a new phone. Some build a whole ScreenX to run the start-up; others call a single
// Startup function.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void appDirFromArgv0_data();
    void appDirFromArgv0();
    void languageFallsBackToEnglish();
    void registryDumpSkipsMissingSources();
    void backupRestoredBeforeLayout();
    void backupNeverOverwritesConfiguration();
    void backupCopiesAnAwkwardProgramDirectory();
    void listensOnlyOnRegisteredChannels();
    void unlocksKeypadBeforeListening();
    void windowServerStartsOnlyWithMarker();
    void salirReturnsWithoutNesting();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestStartup::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // desk is a global that outlives each test, so it is set back before the next ScreenX is
    // built.
    desk = DesktopState();
    qputenv("EZX_ROOT", m_root->path().toUtf8());
    // The window server's script touches a file in this folder, and touch makes no folders.
    QDir().mkpath(Ezx::devicePath(QStringLiteral("/tmp")));
    // The program directory lasts for the whole run: a backup left by one test could otherwise be
    // restored in the next.
    QFile::remove(testAppDir + QLatin1String(Files::Backup));
}

void TestStartup::cleanup()
{
    m_root.reset();
}

// The directory is what stands up to and including the last "/": "./sorbenix" gives "./", and a
// name without "/" gives "".
void TestStartup::appDirFromArgv0_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute") << "/usr/local/sorbenix/sorbenix"
                              << "/usr/local/sorbenix/";
    QTest::newRow("relative") << "./sorbenix"
                              << "./";
    QTest::newRow("no slash") << "sorbenix"
                              << "";
    QTest::newRow("trailing slash") << "/a/b/"
                                    << "/a/b/";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStartup::appDirFromArgv0()
{
    QFETCH(QString, argv0);
    QFETCH(QString, expected);
    QCOMPARE(Startup::appDirFrom(argv0), expected);
}

void TestStartup::languageFallsBackToEnglish()
{
    writeFile(
        Ezx::devicePath(QLatin1String(Files::System)), "[SYS_SYSTEM_SET]\nLanguageType = xx-yy\n");
    // Building the screen sets the globals appDir and languageFile. main() writes en-us alone, so
    // xx-yy is not found.
    ScreenX screen(nullptr, nullptr, 0);
    QCOMPARE(appDir, testAppDir);
    QCOMPARE(languageFile, testAppDir + "/languages/en-us");
}

void TestStartup::registryDumpSkipsMissingSources()
{
    // Sources 0 and 2 stay missing; the dump must join 1 and 3 in the array's order with nothing
    // between them.
    writeFile(Ezx::devicePath(QLatin1String(Files::RegistrySources[1])), "[a]\nName = A\n");
    writeFile(Ezx::devicePath(QLatin1String(Files::RegistrySources[3])), "[b]\nName = B\n");
    Startup::dumpRegistry();
    QCOMPARE(readFile(Ezx::devicePath(QLatin1String(Files::RegistryDump))),
        QByteArray("[a]\nName = A\n[b]\nName = B\n"));
}

void TestStartup::backupRestoredBeforeLayout()
{
    const QByteArray backup = "[AM]\nWalltype = Default\nIcons = 0\n";
    writeFile(testAppDir + QLatin1String(Files::Backup), backup);
    const QString config = Ezx::devicePath(QLatin1String(Files::Config));
    QVERIFY(!QFile::exists(config));
    ScreenX screen(nullptr, nullptr, 0);
    // The layout then adds what it writes (ClockPos) to the copy.
    const QByteArray written = readFile(config);
    QVERIFY2(written.startsWith(backup) && written.contains("ClockPos"), written.constData());
}

void TestStartup::backupNeverOverwritesConfiguration()
{
    writeFile(testAppDir + QLatin1String(Files::Backup), "[AM]\nIcons = 0\n");
    const QString config = Ezx::devicePath(QLatin1String(Files::Config));
    writeFile(config, "[AM]\nIcons = 7\n");
    Startup::restoreConfiguration(testAppDir);
    QCOMPARE(readFile(config), QByteArray("[AM]\nIcons = 7\n"));
}

void TestStartup::backupCopiesAnAwkwardProgramDirectory()
{
    QTemporaryDir host;
    // Spaces, quotes, $(...) and backticks: a shell given this path as bare text would run touch
    // and leave a file "pwned". The checks below look for it in the working directory and beside
    // the awkward folder.
    const QString awkward
        = host.path() + QStringLiteral("/my 'apps' \"x\" $(touch pwned) `touch pwned`/");
    writeFile(awkward + QLatin1String(Files::Backup), "[AM]\nIcons = 3\n");
    Startup::restoreConfiguration(awkward);
    QCOMPARE(
        readFile(Ezx::devicePath(QLatin1String(Files::Config))), QByteArray("[AM]\nIcons = 3\n"));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    QVERIFY(!QFile::exists(host.path() + QStringLiteral("/pwned")));
}

void TestStartup::listensOnlyOnRegisteredChannels()
{
    // A receiver of this process makes "UNS/Server" registered; nobody has "/hardkey/bc" or
    // "EZX/System". The application object always has its own channel.
    QCopChannel notifications(QStringLiteral("UNS/Server"));
    ScreenX screen(nullptr, nullptr, 0);
    QCOMPARE(listenedChannels(&screen),
        QStringList({ QStringLiteral("EZX/Application/Sorbenix"), QStringLiteral("UNS/Server") }));

    // Registered later: still not listened on.
    QCopChannel keys(QStringLiteral("/hardkey/bc"));
    QCoreApplication::processEvents();
    QCOMPARE(listenedChannels(&screen).size(), 2);
}

void TestStartup::unlocksKeypadBeforeListening()
{
    // Start locked, so that the 0 read after the screen is built shows that it released the lock.
    Ezx::PhoneState::setNumber(Ezx::PhoneState::KeypadLock, 1);
    // Another connection owns the hardware keys' bus name, as the platform would.
    QDBusConnection platform
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("platform"));
    // A connection with its own name is a separate peer on the bus; with the process's shared
    // session connection, the test itself would own the name.
    QVERIFY(platform.registerService(QStringLiteral("ezx.QCop.c_2fhardkey_2fbc")));

    // The bus keeps one sender's messages in order: watch the unlock request and the request
    // for the hardware keys' bus name.
    const QString monitor = QStandardPaths::findExecutable(QStringLiteral("dbus-monitor"));
    if (monitor.isEmpty())
        QSKIP("dbus-monitor is not installed");
    QProcess watch;
    watch.start(monitor,
        { QStringLiteral("--session"), QStringLiteral("type='signal',interface='ezx.QCop'"),
            QStringLiteral("type='method_call',member='RequestName'") });
    QVERIFY(watch.waitForStarted());
    // The first output shows that the monitor is attached; messages sent before that could be
    // missed. A monitor that has ended stops the wait early. readAll() then drops this output, so
    // the search below sees only later messages.
    QTRY_VERIFY(watch.bytesAvailable() > 0 || watch.state() != QProcess::Running);
    watch.readAll();

    std::unique_ptr<ScreenX> screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    QCOMPARE(Ezx::PhoneState::number(Ezx::PhoneState::KeypadLock), 0);

    // Another RequestName after the screen's marks the end of what the screen sent.
    QCopChannel marker(QStringLiteral("test/marker"));
    QByteArray seen;
    // Output arrives in pieces, and the macro evaluates this expression again and again, so the
    // text adds up until the marker appears. The "/" of a channel shows as "_2f" in its bus name.
    QTRY_VERIFY2((seen += watch.readAll()).contains("test_2fmarker"), seen.constData());
    watch.kill();
    watch.waitForFinished();
    // One line per message, in the order they left this process.
    const int unlock = seen.indexOf("keyboardLock(int)");
    const int listen = seen.indexOf("c_2fhardkey_2fbc");
    // indexOf() gives -1 for text that is not found, so without this check a missing unlock
    // request would pass as the earlier one.
    QVERIFY2(unlock >= 0 && listen >= 0, seen.constData());
    QVERIFY(unlock < listen);
    screen.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("platform"));
}

void TestStartup::windowServerStartsOnlyWithMarker()
{
    // The window server is a helper program of the phone; ours writes a file when it runs.
    const QString server
        = Ezx::devicePath(QStringLiteral("/usr/SYSqtapp/windowsserver/windowsserver"));
    const QString ran = Ezx::devicePath(QStringLiteral("/tmp/windowsserver.ran"));
    writeFile(server, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(ran).toUtf8());
    QFile::setPermissions(server, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Startup::startWindowServerIfMarked();
    // Nothing signals that a program was not started, so the test allows it 200 ms to leave its
    // file.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(ran));

    writeFile(Ezx::devicePath(QLatin1String(Files::WindowServerMarker)), "");
    Startup::startWindowServerIfMarked();
    QTRY_VERIFY(QFile::exists(ran));
}

void TestStartup::salirReturnsWithoutNesting()
{
    ScreenX screen(nullptr, nullptr, 0);
    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    int returned = 0;
    // returned becomes 2 only once both calls have come back. The timer below ends exec() with 1
    // after five seconds if quit() was never reached, so a hang shows as a failure.
    QTimer::singleShot(0, &screen, [&] {
        screen.Salir();
        screen.Salir();
        returned = 2;
        QCoreApplication::quit();
    });
    QTimer::singleShot(5000, app, [] { QCoreApplication::exit(1); });
    QCOMPARE(app->exec(), 0);
    QCOMPARE(returned, 2);
    QCOMPARE(desk.selectionHidden, 1);
}

// Builds the application on an argv of its own whose first entry lies in the temporary directory,
// as appDir is taken from there; the test runner gets the real arguments.
int main(int argc, char **argv)
{
    QTemporaryDir programDir;
    testAppDir = programDir.path() + QLatin1Char('/');
    QByteArray argv0 = (testAppDir + QStringLiteral("sorbenix")).toUtf8();
    writeFile(testAppDir + QStringLiteral("languages/en-us"),
        "[COMMON]\nMENU_MENU = Menu\nMENU_MAIN = Main\n");
    qputenv("EZX_APP_NAME", "Sorbenix");
    // Set before the application is built, as Qt picks its platform plugin then; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    int appArgc = 1;
    // Qt's application object keeps using appArgc and appArgv, so they and argv0's bytes must live
    // as long as it does.
    char *appArgv[] = { argv0.data(), nullptr };
    ZApplication app(appArgc, appArgv);
    TestStartup test;
    return TestMain::exec(&test, argc, argv);
}

#include "tst_startup.moc"
