/*
 * Runs command lines through Shell::run and checks the status it returns together with the files
 * it leaves in the device root. The lines carried out are a registry dump, cp, rm, echo, a PID
 * lookup, busybox killall and helper programs; the other lines tried must return Unrecognised and
 * change nothing. Each test gets a fresh root whose own name is full of shell syntax, and cleanup
 * searches for the "pwned" file that a real shell would leave after parsing it. Requests meant for
 * the platform server are observed on its channel.
 */
#include "devicepath.h"
#include "phonestate.h"
#include "platformserver.h"
#include "qcopchannel.h"
#include "shell.h"
#include "testmain.h"
#include "zconfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Ezx;

namespace {

// A device root whose path a shell would take apart: a space, both quotes, a command
// substitution and backticks that would each leave a file "pwned" if a shell ever ran them.
const QString HostileName = QStringLiteral("dev root 'q\" $(touch pwned) `touch pwned` x");

// Four sources joined into one file. The test supplies some of them and expects the result in the
// order of this line.
constexpr char RegistryDump[]
    = "cat /mmc/mmca1/.system/java/CardRegistry /ezxlocal/download/appwrite/am/UserRegistry "
      "/ezxlocal/download/appwrite/am/InstalledDB /usr/data_resource/preloadapps/SysRegistry "
      "> /tmp/AMmenu";
// The lookup is matched by its text, not interpreted: the same line with "Phone" for "phone" is
// among the unrecognised ones.
constexpr char PhonePidLookup[]
    = "num=`ps | grep -i \"phone\" | sed -e '/grep/d' | awk '{ print $1 }'`; "
      "echo \"PID = $num\" >> /tmp/pid";

// Creates the parent folders and replaces old content. A QVERIFY that fails in here marks the test
// as failed but returns only from this helper, not from the test.
void writeFile(const QString &phonePath, const QByteArray &content)
{
    const QString path = devicePath(phonePath);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The "<missing>" text keeps an absent file apart from an empty one; registryDump relies on that
// difference.
QByteArray readFile(const QString &phonePath)
{
    QFile file(devicePath(phonePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file under a folder with its content, to show that a line changed nothing.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // Keyed by full path, so a file that is added, removed or renamed shows up as well as changed
    // content. Folders cannot be opened for reading and get "<dir>", which makes a new empty
    // folder count as a change too.
    QMap<QString, QByteArray> files;
    QDirIterator it(
        dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>");
    }
    return files;
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void registryDump();
    void copyAndRemove();
    void echoAndPhonePid_data();
    void echoAndPhonePid();
    void killallAsksTheSimulator();
    void helperProgram_data();
    void helperProgram();
    void missingHelperIsIgnored_data();
    void missingHelperIsIgnored();
    void unrecognisedLineDoesNothing_data();
    void unrecognisedLineDoesNothing();

private:
    void writeHelper(const QString &phonePath);

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_root;
};

void TestShell::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // The root lies one level below the temporary directory. A line that climbs out of the root by
    // one step therefore still lands inside m_tmp, where snapshot() and the search in cleanup()
    // can see it.
    m_root = m_tmp->path() + QLatin1Char('/') + HostileName;
    QVERIFY(QDir().mkpath(m_root + QLatin1String("/tmp")));
    qputenv("EZX_ROOT", m_root.toLocal8Bit());
}

void TestShell::cleanup()
{
    // Nothing a line carries out may run a shell on the root's name, wherever it would run.
    const QStringList places
        = { QDir::currentPath(), QDir::tempPath(), QDir::homePath(), m_tmp->path() };
    for (const QString &place : places)
        QVERIFY2(!QFile::exists(place + QLatin1String("/pwned")), qPrintable(place));
    // The search goes through the whole temporary tree, because a command started from the device
    // root would leave its file there. It has to come before m_tmp is reset, which deletes the
    // tree.
    QDirIterator it(m_tmp->path(), { QStringLiteral("pwned") }, QDir::AllEntries | QDir::Hidden,
        QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));

    qunsetenv("EZX_ROOT");
    m_tmp.reset();
}

// Installs a script that appends one line per run, so "ran\n" proves exactly one run. Its exit
// code 3 cannot be mistaken for the 0 that a background start returns. The execute permission is
// what makes it a helper: without it, the file is treated as missing.
void TestShell::writeHelper(const QString &phonePath)
{
    // Relative paths: the helper must run from the device root.
    writeFile(phonePath, "#!/bin/sh\necho ran >> tmp/helper.out\nexit 3\n");
    QVERIFY(QFile::setPermissions(
        devicePath(phonePath), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestShell::registryDump()
{
    // Two of the four sources exist as files. UserRegistry is missing and SysRegistry becomes a
    // folder below, so both kinds of gap are covered in one run.
    writeFile(QStringLiteral("/mmc/mmca1/.system/java/CardRegistry"), "[card]\nType = 1\n");
    writeFile(QStringLiteral("/ezxlocal/download/appwrite/am/InstalledDB"), "[db]\nType = 4\n");
    // A directory where a source should be is skipped like a missing one.
    QVERIFY(
        QDir().mkpath(devicePath(QStringLiteral("/usr/data_resource/preloadapps/SysRegistry"))));
    writeFile(QStringLiteral("/tmp/AMmenu"), QByteArray(4096, 'o')); // an older, longer dump

    // The status is 0 in spite of the gaps, where a real cat would report an error. The 4096 old
    // bytes must be gone completely; writing over them without truncating would leave their tail
    // behind the new text.
    QCOMPARE(Shell::run(QLatin1String(RegistryDump)), 0);
    QCOMPARE(
        readFile(QStringLiteral("/tmp/AMmenu")), QByteArray("[card]\nType = 1\n[db]\nType = 4\n"));

    // With no sources at all the dump is empty, not stale.
    QVERIFY(QFile::remove(devicePath(QStringLiteral("/mmc/mmca1/.system/java/CardRegistry"))));
    QVERIFY(
        QFile::remove(devicePath(QStringLiteral("/ezxlocal/download/appwrite/am/InstalledDB"))));
    QCOMPARE(Shell::run(QLatin1String(RegistryDump)), 0);
    // An empty result here means that the file exists with no content, since readFile() answers
    // "<missing>" for an absent one.
    QCOMPARE(readFile(QStringLiteral("/tmp/AMmenu")), QByteArray());
}

void TestShell::copyAndRemove()
{
    const QString config = QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg");
    // The target already holds longer text, so a copy that does not truncate it would be noticed.
    writeFile(config, "[AM]\nIcons = 3\n");
    writeFile(QStringLiteral("/tmp/ezx_sorbenix.cfg"), "an older, longer snapshot\n");

    QCOMPARE(
        Shell::run(QStringLiteral("cp ") + config + QStringLiteral(" /tmp/ezx_sorbenix.cfg")), 0);
    QCOMPARE(readFile(QStringLiteral("/tmp/ezx_sorbenix.cfg")), QByteArray("[AM]\nIcons = 3\n"));

    QVERIFY(QDir().mkpath(devicePath(QStringLiteral("/mmc/backup"))));
    // A quoted source is accepted, and a target that is a folder receives the file under its own
    // name.
    QCOMPARE(Shell::run(QStringLiteral("cp \"/tmp/ezx_sorbenix.cfg\" /mmc/backup")), 0);
    QCOMPARE(
        readFile(QStringLiteral("/mmc/backup/ezx_sorbenix.cfg")), QByteArray("[AM]\nIcons = 3\n"));

    QCOMPARE(Shell::run(QStringLiteral("rm /tmp/ezx_sorbenix.cfg")), 0);
    QVERIFY(!QFile::exists(devicePath(QStringLiteral("/tmp/ezx_sorbenix.cfg"))));

    // Failures change nothing: a missing source keeps the target, a folder is not removed.
    TestMain::expectWarning("cannot read", devicePath(QStringLiteral("/tmp/none")));
    // A failing command returns Failed, not Unrecognised: the line is understood but cannot be
    // carried out. The config file is the target here and must not be truncated before the source
    // has been opened.
    QCOMPARE(Shell::run(QStringLiteral("cp /tmp/none ") + config), int(Shell::Failed));
    QCOMPARE(readFile(config), QByteArray("[AM]\nIcons = 3\n"));
    // The same rm succeeded above; the file is gone now, so the repeat fails.
    TestMain::expectWarning("cannot remove", devicePath(QStringLiteral("/tmp/ezx_sorbenix.cfg")));
    QCOMPARE(Shell::run(QStringLiteral("rm /tmp/ezx_sorbenix.cfg")), int(Shell::Failed));
    TestMain::expectWarning("cannot remove", devicePath(QStringLiteral("/mmc/backup")));
    QCOMPARE(Shell::run(QStringLiteral("rm /mmc/backup")), int(Shell::Failed));
    QVERIFY(QFileInfo(devicePath(QStringLiteral("/mmc/backup"))).isDir());
}

void TestShell::echoAndPhonePid_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("phonePid");
    QTest::addColumn<QByteArray>("pidFile");

    // A single ">" starts the file afresh and the lookup's ">>" adds to it, so the two lines
    // together give the header and then the PID line.
    const QString start = QStringLiteral("echo \"[SORBENIX]\" > /tmp/pid");
    QTest::newRow("phone runs") << QStringList { start, QLatin1String(PhonePidLookup) } << "4242"
                                << QByteArray("[SORBENIX]\nPID = 4242\n");
    // Without a running phone the variable is empty, and the line keeps the space after the equals
    // sign.
    QTest::newRow("no phone") << QStringList { start, QLatin1String(PhonePidLookup) } << ""
                              << QByteArray("[SORBENIX]\nPID = \n");
    // The header written a third time with ">" discards the PID line that the lookup had added.
    QTest::newRow("write replaces") << QStringList { start, QLatin1String(PhonePidLookup), start }
                                    << "1" << QByteArray("[SORBENIX]\n");
    // Inside the quotes the two spaces and the ">" are plain text, while the unquoted ">" ends the
    // word c even without a space before it. Words are joined by one space, giving "a  > b c"; the
    // second echo has no words and adds just a line end.
    QTest::newRow("quotes keep spaces and signs") << QStringList {
        QStringLiteral("echo \"a  > b\" c>/tmp/pid"), QStringLiteral("echo  >>/tmp/pid")
    } << "" << QByteArray("a  > b c\n\n");
}

void TestShell::echoAndPhonePid()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, phonePid);
    QFETCH(QByteArray, pidFile);
    // Sets the PID that the lookup reports; no process list is involved. An empty text stands for
    // no running phone.
    QVERIFY(PhoneState::setText(PhoneState::PhonePid, phonePid));
    writeFile(QStringLiteral("/tmp/pid"), "stale\n");

    for (const QString &line : lines)
        QCOMPARE(Shell::run(line), 0);
    QCOMPARE(readFile(QStringLiteral("/tmp/pid")), pidFile);

    // The program reads the file back as settings.
    const ZConfig pid(devicePath(QStringLiteral("/tmp/pid")), false);
    // The three-line row ends without a PID entry and is left out. In the rows with an empty PID
    // the entry must read as 0, which is what toInt() gives for an empty string.
    if (lines.size() == 2)
        QCOMPARE(
            pid.readNumEntry(QStringLiteral("SORBENIX"), QStringLiteral("PID")), phonePid.toInt());
}

void TestShell::killallAsksTheSimulator()
{
    // No process is ended here: the line turns into a request that carries the program's name, and
    // status 0 says that it was sent.
    QCopChannel server(QStringLiteral("EZX/Platform/Server"));
    QSignalSpy spy(&server, &QCopChannel::received);
    QCOMPARE(Shell::run(QStringLiteral("busybox killall rockboxui.portrait")), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("killall(QString)"));
    QCOMPARE(spy.at(0).at(1).toByteArray(),
        PlatformServer::stringArg(QStringLiteral("rockboxui.portrait")));
}

void TestShell::helperProgram_data()
{
    // The same helper is started in three ways. The "&" puts it in the background whether or not a
    // space comes before it.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("waits");
    QTest::newRow("waited") << "/ezxlocal/Vorlaxen/usr/bin/lockpad" << true;
    QTest::newRow("background") << "/ezxlocal/Vorlaxen/usr/bin/lockpad &" << false;
    QTest::newRow("background, no space") << "/ezxlocal/Vorlaxen/usr/bin/lockpad&" << false;
}

void TestShell::helperProgram()
{
    QFETCH(QString, line);
    QFETCH(bool, waits);
    writeHelper(QStringLiteral("/ezxlocal/Vorlaxen/usr/bin/lockpad"));

    const int status = Shell::run(line);
    if (waits) {
        // When the line waits, the helper has finished by the time run() returns, so its output
        // can be read at once without retrying.
        QCOMPARE(status, 3); // the helper's own exit code
        QCOMPARE(readFile(QStringLiteral("/tmp/helper.out")), QByteArray("ran\n"));
    } else {
        // A background start returns 0 before the helper's exit code is known, and the output may
        // appear later, hence the retry on the next line.
        QCOMPARE(status, 0);
        QTRY_COMPARE(readFile(QStringLiteral("/tmp/helper.out")), QByteArray("ran\n"));
    }
}

void TestShell::missingHelperIsIgnored_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("plainFile");
    QTest::newRow("missing") << "/usr/SYSqtapp/windowsserver/windowsserver&" << false;
    QTest::newRow("missing, waited") << "/ezxlocal/Vorlaxen/usr/bin/torchlight" << false;
    QTest::newRow("not executable") << "/ezxlocal/Vorlaxen/usr/bin/msgview &" << true;
}

void TestShell::missingHelperIsIgnored()
{
    QFETCH(QString, line);
    QFETCH(bool, plainFile);
    // writeFile() sets no execute permission, so this file exists but cannot be started, and it
    // must be reported like a missing helper.
    if (plainFile)
        writeFile(QStringLiteral("/ezxlocal/Vorlaxen/usr/bin/msgview"), "#!/bin/sh\ntouch x\n");
    // Taken after the plain file is written, so that the file belongs to the expected state.
    const auto before = snapshot(m_tmp->path());
    // The warning names the helper the phone lacks.
    const QString program = line.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('&'));
    // The pattern is built from the path without its "&":
    // "/usr/SYSqtapp/windowsserver/windowsserver&" is expected as
    // "/usr/SYSqtapp/windowsserver/windowsserver". An ignored message that never arrives fails the
    // test, so this also demands the warning.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(
            QStringLiteral("^no helper program \"%1\"").arg(QRegularExpression::escape(program))));
    QCOMPARE(Shell::run(line), int(Shell::NotFound));
    QCOMPARE(snapshot(m_tmp->path()), before);
}

void TestShell::unrecognisedLineDoesNothing_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("unknown command") << "touch pwned";
    // A helper has to be named by its absolute path.
    QTest::newRow("relative program") << "bin/lockpad &";
    QTest::newRow("program with arguments") << "/ezxlocal/Vorlaxen/usr/bin/lockpad -x";
    QTest::newRow("rm with an option") << "rm -rf /tmp";
    // From <root>/tmp two steps up lead to a "victim" beside the root, outside the device.
    QTest::newRow("rm leaving the root") << "rm /tmp/../../victim";
    QTest::newRow("cat without output") << "cat /tmp/victim";
    QTest::newRow("cat appending") << "cat /tmp/victim >> /tmp/out";
    QTest::newRow("cat to two files") << "cat /tmp/victim > /tmp/a > /tmp/b";
    QTest::newRow("cp one path") << "cp /tmp/victim";
    QTest::newRow("cp relative") << "cp /tmp/victim copy";
    // The "&" is accepted for helper programs but not for the built-in commands.
    QTest::newRow("cp in background") << "cp /tmp/victim /tmp/copy &";
    QTest::newRow("echo to the screen") << "echo hello";
    // The open quote swallows the ">" and the path, so the line has no usable output file.
    QTest::newRow("echo unterminated quote") << "echo \"hello > /tmp/victim";
    QTest::newRow("command substitution") << "echo $(touch pwned) > /tmp/out";
    QTest::newRow("backticks") << "echo `touch pwned` > /tmp/out";
    // For this row and the next two the first command would be valid alone. The line must be
    // refused as a whole, before its first part has done anything.
    QTest::newRow("two commands") << "rm /tmp/victim; touch pwned";
    QTest::newRow("and list") << "rm /tmp/victim && touch pwned";
    QTest::newRow("pipe") << "cat /tmp/victim | sh";
    // Names are not expanded: a "*" makes the line unrecognised instead of removing files or
    // looking for one with that name.
    QTest::newRow("glob") << "rm /tmp/*";
    QTest::newRow("busybox other applet") << "busybox rm /tmp/victim";
    QTest::newRow("killall without name") << "busybox killall";
    QTest::newRow("pid lookup, other text")
        << "num=`ps | grep -i \"Phone\" | sed -e '/grep/d' | awk '{ print $1 }'`; "
           "echo \"PID = $num\" >> /tmp/pid";
}

void TestShell::unrecognisedLineDoesNothing()
{
    QFETCH(QString, line);
    // Gives the rm, cat, cp and echo rows a real file to damage, so a line that is wrongly carried
    // out shows in the snapshot.
    writeFile(QStringLiteral("/tmp/victim"), "keep me\n");
    QCopChannel server(QStringLiteral("EZX/Platform/Server"));
    QSignalSpy spy(&server, &QCopChannel::received);
    // The channel is opened before this, so anything its set-up might place under the root is in
    // both snapshots.
    const auto before = snapshot(m_tmp->path());

    TestMain::expectWarning("unrecognised command line, nothing done:", line);
    QCOMPARE(Shell::run(line), int(Shell::Unrecognised));
    QCOMPARE(snapshot(m_tmp->path()), before);
    PlatformServer::request("marker()"); // everything sent before it has arrived with it
    // The marker being the first and only message shows that the refused line sent no request
    // either, which matters for the killall row.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("marker()"));
}

SORBENIX_TEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
