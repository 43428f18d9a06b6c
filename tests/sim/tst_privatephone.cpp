// The private phone's promise that nothing outlives it: the owner of one killed with SIGKILL at
// any moment takes every program of its phone along, and the next private phone removes the
// folder it left; and the programs of a phone end when its bus goes.

#include "privatephone.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// An upper limit and not a fixed pause: the waits end as soon as their condition holds.
constexpr int WaitMs = 30000;

// The processes whose device root lies in a folder whose name starts with prefix.
QStringList processesOn(const QString &prefix)
{
    QStringList found;
    // Compared as the start of the variable, because the last part of a run folder's name isn't
    // known to the test.
    const QByteArray wanted = "EZX_ROOT=" + QFile::encodeName(prefix);
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        // Drops entries of /proc that aren't processes, such as "self" and "net", whose names
        // aren't numbers.
        entry.toInt(&isPid);
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        // The environment of another user's process, or of one that has just ended, can't be
        // opened; such a process is passed over.
        if (!isPid || !environ.open(QIODevice::ReadOnly))
            continue;
        // The kernel separates the variables with zero bytes, not newlines.
        for (const QByteArray &variable : environ.readAll().split('\0')) {
            if (variable.startsWith(wanted)) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
                comm.open(QIODevice::ReadOnly);
                // An entry looks like "1234 sorbenix"; running() depends on the single space
                // between the number and the name.
                found << entry + QLatin1Char(' ') + QString::fromUtf8(comm.readAll()).trimmed();
                break;
            }
        }
    }
    return found;
}

bool running(const QStringList &processes, const QString &name)
{
    // The space in front makes the whole name match, so that "sleep" isn't found in a longer name
    // that merely ends that way.
    return std::any_of(processes.begin(), processes.end(),
        [&](const QString &process) { return process.endsWith(QLatin1Char(' ') + name); });
}

} // namespace

class TestPrivatePhone : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedOwnerLeavesNothing_data();
    void killedOwnerLeavesNothing();
    void programsEndWithTheBus_data();
    void programsEndWithTheBus();

private:
    QProcessEnvironment environment() const;

    // Shared by the rows, because the next private phone has to find the folder that the killed
    // one left. The owner's process number in the folder's name keeps the rows apart.
    QTemporaryDir m_temp;
};

void TestPrivatePhone::initTestCase()
{
    QVERIFY(m_temp.isValid());
    QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
}

// The owners' run folders go into a temporary folder of this test's own.
QProcessEnvironment TestPrivatePhone::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), m_temp.path());
    // Lets the phone's graphical programs run on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void TestPrivatePhone::killedOwnerLeavesNothing_data()
{
    QTest::addColumn<QString>("kind"); // the run folder's word
    QTest::addColumn<QStringList>("args");
    // Picks the moment of the kill: the bus daemon marks an early stage of the start, sorbenix a
    // phone whose idle screen is already up.
    QTest::addColumn<QString>("killWhen"); // a program of the phone that runs by then
    const QString session = QStringLiteral(SESSIONS "/launch.rec");
    // OUT, like GOLDEN and HELPERPHONE further down, is a placeholder that the test replaces with
    // a path in the row's own folder.
    const QStringList gallery = { QStringLiteral("gallery"), QStringLiteral("standard"),
        QStringLiteral("--only"), QStringLiteral("standard-up_Sky_en-us"), QStringLiteral("--out"),
        QStringLiteral("OUT") };
    QTest::newRow("gallery at start-up") << "gallery" << gallery << "dbus-daemon";
    QTest::newRow("gallery while recording golden pictures")
        << "gallery"
        << (gallery + QStringList { QStringLiteral("--record"), QStringLiteral("GOLDEN") })
        << "sorbenix";
    QTest::newRow("replay at start-up")
        << "replay" << QStringList { QStringLiteral("replay"), session } << "ezxphone";
    QTest::newRow("replay while replaying") << "replay"
                                            << QStringList { QStringLiteral("replay"), session,
                                                   QStringLiteral("--speed"), QStringLiteral("1") }
                                            << "sorbenix";
    QTest::newRow("private phone while recording")
        << "private"
        << QStringList { QStringLiteral("private"), QStringLiteral("--"), QStringLiteral(EZXPHONE),
               QStringLiteral("record"), QStringLiteral("session.rec") }
        << "sorbenix";
    // The idle screen starts the window server's helper in the background ("...&") on a phone
    // marked for it; HELPERPHONE is such a phone, whose helper is a sleep.
    QTest::newRow("private phone with a helper the idle screen started")
        << "private"
        << QStringList { QStringLiteral("private"), QStringLiteral("--root"),
               QStringLiteral("HELPERPHONE"), QStringLiteral("--"), QStringLiteral(EZXPHONE),
               QStringLiteral("record"), QStringLiteral("session.rec") }
        << "sleep";
}

void TestPrivatePhone::killedOwnerLeavesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, killWhen);
    // The gallery's folders, and the recorded session, go into the row's own folder.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    for (QString &arg : args) {
        // "OUT" becomes the path "out" in the work folder and "GOLDEN" becomes "golden".
        if (arg == QLatin1String("OUT") || arg == QLatin1String("GOLDEN"))
            arg = work.filePath(arg.toLower());
        if (arg == QLatin1String("HELPERPHONE")) {
            arg = work.filePath(QStringLiteral("helperphone"));
            // A copy, since the marker and the helper are added to it and the demo phone itself
            // has to stay as it is.
            QVERIFY(QProcess::execute(QStringLiteral("cp"),
                        { QStringLiteral("-a"), QStringLiteral(DEMO_PHONE), arg })
                == 0);
            QFile marker(arg + QStringLiteral("/ezxlocal/sorbenix.qws"));
            QVERIFY(marker.open(QIODevice::WriteOnly));
            const QString helper
                = arg + QStringLiteral("/usr/SYSqtapp/windowsserver/windowsserver");
            QVERIFY(QDir().mkpath(QFileInfo(helper).absolutePath()));
            QFile script(helper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The exec makes the shell turn into sleep, so the process carries the name "sleep"
            // that this row waits for. Ten minutes outlast the test, so the helper can't end by
            // itself and pass for one that was taken along.
            script.write("#!/bin/sh\nexec sleep 600\n");
            // Closed before it is run: the text has to be on disk, and Linux refuses to execute a
            // file that is still open for writing.
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        }
    }

    QProcess owner;
    owner.setProcessEnvironment(environment());
    owner.setWorkingDirectory(work.path());
    owner.setStandardOutputFile(QProcess::nullDevice());
    owner.setStandardErrorFile(QProcess::nullDevice());
    owner.start(QStringLiteral(EZXPHONE), args);
    QVERIFY(owner.waitForStarted());
    // For example "ezxphone-private-4321-". The dash after the process number keeps the folders of
    // 43210 from matching too.
    const QString folders
        = m_temp.path() + QStringLiteral("/ezxphone-%1-%2-").arg(kind).arg(owner.processId());
    // Also stops when the owner has ended, so that a failed start is reported at once by the next
    // check and not after the full wait.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return running(processesOn(folders), killWhen)
                         || owner.state() == QProcess::NotRunning;
                 },
                 WaitMs),
        qPrintable(killWhen));
    QVERIFY2(owner.state() == QProcess::Running, "it ended before it could be killed");
    ::kill(pid_t(owner.processId()), SIGKILL);
    // SIGKILL can't be caught, so the owner had no chance to tidy up; what follows shows what
    // happens without its help.
    QVERIFY(owner.waitForFinished());

    // Its programs die with it.
    QStringList left;
    // The list is stored while waiting, so that a failure can name the processes still alive.
    QVERIFY2(QTest::qWaitFor([&] { return (left = processesOn(folders)).isEmpty(); }, 10000),
        qPrintable(left.join(QLatin1String(", "))));
    // Its folder stays until the next private phone removes it.
    const QString prefix = QFileInfo(folders).fileName();
    const auto leftFolders
        = [&] { return QDir(m_temp.path()).entryList({ prefix + QLatin1Char('*') }, QDir::Dirs); };
    // Proves that there was something to remove; without it the check after the next phone could
    // pass for nothing.
    QVERIFY(!leftFolders().isEmpty());
    QProcess next;
    next.setProcessEnvironment(environment());
    // The command ends at once. This phone is started just for the clearing up it does.
    next.start(QStringLiteral(EZXPHONE),
        { QStringLiteral("private"), QStringLiteral("--"), QStringLiteral("true") });
    QVERIFY(next.waitForFinished(WaitMs));
    QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
    QVERIFY2(leftFolders().isEmpty(), qPrintable(leftFolders().join(QLatin1String(", "))));
    QVERIFY(processesOn(folders).isEmpty());
}

void TestPrivatePhone::programsEndWithTheBus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("ready"); // what it says once it is on the bus
    // The text has to match what the program prints, word for word, or the test waits in vain;
    // change the two together.
    QTest::newRow("player") << QStringList { QStringLiteral("player"), QStringLiteral("start") }
                            << QByteArray("Rockbox runs on");
    QTest::newRow("serve") << QStringList { QStringLiteral("serve") } << QByteArray("serving;");
}

void TestPrivatePhone::programsEndWithTheBus()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, ready);
    Sim::PrivatePhone::Options options;
    options.templateRoot = QStringLiteral(DEMO_PHONE);
    options.ezxphone = QStringLiteral(EZXPHONE);
    Sim::PrivatePhone phone(options);
    QString error;
    // The copy has to succeed before the bus is started; if it fails, the second call is skipped
    // and error keeps the first reason.
    QVERIFY2(phone.copy(&error) && phone.startBus(&error), qPrintable(error));
    QProcess *program = phone.startProgram(QStringLiteral(EZXPHONE), args);
    QVERIFY(program->state() == QProcess::Running);
    // Once it is on the bus, the bus goes.
    QFile said(phone.scratchPath(QStringLiteral("program-1.err")));
    // The program's error output grows while the test waits, so each round opens the file again
    // and reads it from the start. Killing the bus before the text appears would test a failed
    // connection and not a lost one.
    QVERIFY(QTest::qWaitFor(
        [&] {
            said.close();
            return said.open(QIODevice::ReadOnly) && said.readAll().contains(ready);
        },
        WaitMs));
    phone.process(Sim::PrivatePhone::Child::Bus).kill();
    // Nothing but the bus was killed, so the program has to notice the loss and end by itself.
    QVERIFY2(QTest::qWaitFor([&] { return program->state() == QProcess::NotRunning; }, 10000),
        "it outlived its bus");
}

SORBENIX_TEST_GUILESS_MAIN(TestPrivatePhone)

#include "tst_privatephone.moc"
