// ezxphone from a terminal that has neither the phone's bus nor its EZX_ROOT: it finds the
// phone that ./run recorded, or fails without touching any file outside the device roots.

#include "qcopchannel.h"
#include "testmain.h"
#include "testprogram.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What ./run writes about its phone.
QByteArray record(const QString &root, qint64 servePid)
{
    // The bus is this test's own, so whoever follows the record ends up on the bus this process
    // listens on. Of the three pids only ServePid varies from row to row; the other two stay 1.
    return "[PHONE]\nBus = " + qgetenv("DBUS_SESSION_BUS_ADDRESS")
        + "\nRoot = " + QFile::encodeName(root)
        + "\nRunPid = 1\nServePid = " + QByteArray::number(servePid) + "\nSorbenixPid = 1\n";
}

// A record as ./run leaves it: mode 600 in a folder of mode 700.
void writeFile(const QString &path, const QByteArray &content)
{
    // A failed QVERIFY returns from this helper alone and the calling test carries on, with the
    // failure already noted.
    const QString dir = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(dir));
    // mkpath leaves the folder's mode to the umask, often 755, and a record in such a folder is
    // refused, as the "folder 755" row shows.
    QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0700) == 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Set explicitly for the same reason as the folder's mode. The content reaches the disk when
    // `file` closes at the end of the function, before a caller starts ezxphone.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

} // namespace

// Runs the real ezxphone program against throw-away folders. init() gives each data row a new home
// and device root, tests that need a live phone call startServe() and then write a record, run()
// starts the second terminal's ezxphone, and cleanup() stops the simulator before the folders go.
class TestFindPhone : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void recordedPhoneIsFound();
    void withoutRunningPhoneNothingIsWritten_data();
    void withoutRunningPhoneNothingIsWritten();
    void seededPhoneIsTheDefaultRoot();
    void recordIsTrustedOnlyWhenSafe_data();
    void recordIsTrustedOnlyWhenSafe();

private:
    void startServe();
    // The environment of a second terminal: a HOME of its own, no bus, no EZX_ROOT.
    QProcessEnvironment terminal() const;
    // Tests compare the result with 0 for success and 1 for a refusal, and look for the reason in
    // `err`.
    int run(const QStringList &args, const QProcessEnvironment &env, QByteArray *err);
    // Holds only because terminal() removes XDG_CACHE_HOME and points HOME at m_home; change the
    // two together.
    QString recordPath() const
    {
        return m_home->path() + QStringLiteral("/.cache/sorbenix/phone.cfg");
    }
    // `path` must begin with a slash, since it is appended to the root as it stands.
    QString phoneFile(const QString &path) const { return m_root->path() + path; }

    // Members are destroyed in reverse order, so even without cleanup() the simulator goes before
    // the folders it works in.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QProcess> m_serve;
    bool m_hostHadEzxlocal = false;
};

void TestFindPhone::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    // Taken before a verb has run. On a machine that already has /ezxlocal its presence proves
    // nothing, and cleanup() then leaves the check out.
    m_hostHadEzxlocal = QFileInfo::exists(QStringLiteral("/ezxlocal"));
}

void TestFindPhone::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid() && m_root->isValid());
    // The root's only entry. withoutRunningPhoneNothingIsWritten() compares the listing with
    // exactly this name, so anything added here has to be added there too.
    QVERIFY(QDir(m_root->path()).mkdir(QStringLiteral("tmp")));
}

void TestFindPhone::cleanup()
{
    // Null in tests that never called startServe().
    if (m_serve) {
        // A polite stop first, with five seconds to obey, then a kill. This comes before m_root is
        // removed, so the simulator can't write into a folder that is being deleted.
        m_serve->terminate();
        if (!m_serve->waitForFinished(5000))
            m_serve->kill();
        m_serve.reset();
    }
    // Whatever a verb did, it never wrote the host's own phone folders.
    if (!m_hostHadEzxlocal)
        QVERIFY(!QFileInfo::exists(QStringLiteral("/ezxlocal")));
    m_root.reset();
    m_home.reset();
}

QProcessEnvironment TestFindPhone::terminal() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Clearing the bus address alone isn't enough, as D-Bus clients can also find the session bus
    // through XDG_RUNTIME_DIR. The cache and data variables would lead ezxphone past m_home to the
    // real user's folders.
    for (const char *name : { "DBUS_SESSION_BUS_ADDRESS", "EZX_ROOT", "XDG_RUNTIME_DIR",
             "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), m_home->path());
    return env;
}

// Runs ezxphone to its end while this process's event loop keeps answering on the bus.
int TestFindPhone::run(const QStringList &args, const QProcessEnvironment &env, QByteArray *err)
{
    QProcess process;
    process.setProcessEnvironment(env);
    // A file written by relative path lands in the temporary home, not in the build folder.
    process.setWorkingDirectory(m_home->path());
    return TestSupport::runToEnd(process, QStringLiteral(EZXPHONE), args, nullptr, err);
}

// The phone as ./run starts it: the simulator on this bus and this device root.
void TestFindPhone::startServe()
{
    m_serve = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Unlike terminal(), this environment keeps the session bus, so simulator and test share it.
    env.insert(QStringLiteral("EZX_ROOT"), m_root->path());
    m_serve->setProcessEnvironment(env);
    m_serve->start(QStringLiteral(EZXPHONE), { QStringLiteral("serve") });
    QVERIFY(m_serve->waitForStarted(5000));
    // waitForStarted() says only that the process exists. The hard key channel shows that it is on
    // the bus and can take keys; without this wait a key could be sent too early.
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(QStringLiteral("/hardkey/bc")), 10000);
}

void TestFindPhone::recordedPhoneIsFound()
{
    startServe();
    // Must follow startServe(), because there is no process id to record before the simulator
    // runs.
    writeFile(recordPath(), record(m_root->path(), m_serve->processId()));

    // Opened before ezxphone runs, or the key's messages could pass with nobody listening.
    QCopChannel sorbenix(QStringLiteral("EZX/Platform/Sorbenix"));
    QList<QByteArray> got;
    connect(&sorbenix, &QCopChannel::received,
        [&got](const QByteArray &msg, const QByteArray &) { got.append(msg); });
    QByteArray err;
    // terminal() has neither bus nor root, so success means that both came from the record.
    QCOMPARE(run({ QStringLiteral("key"), QStringLiteral("RIGHT") }, terminal(), &err), 0);
    QVERIFY2(err.contains("talking to the phone of ./run"), err);
    QVERIFY2(err.contains(QFile::encodeName(m_root->path())), err);
    // Messages may still be on their way when ezxphone has ended, so the count is polled rather
    // than read once.
    QTRY_COMPARE(got.size(), 2); // press and release
    QCOMPARE(got.first(), QByteArray("key(int,int,int)"));

    // The skin check needs no phone, and says nothing of one.
    QCOMPARE(run({ QStringLiteral("skin"), QStringLiteral("check"),
                     QStringLiteral(SORBENIX_SOURCE_DIR "/data/screen/01") },
                 terminal(), &err),
        0);
    // The record is still in place and valid here, so the silence shows that this verb doesn't
    // look for it.
    QVERIFY2(!err.contains("phone"), err);

    // Files go to the recorded phone.
    QCOMPARE(run({ QStringLiteral("airplane"), QStringLiteral("on") }, terminal(), &err), 0);
    // The terminal named no root, so a state file below m_root can have got there only through the
    // record.
    QFile state(phoneFile(QStringLiteral("/ezxsim/phone.cfg")));
    QVERIFY(state.open(QIODevice::ReadOnly));
    QVERIFY(state.readAll().contains("Airplane = 1"));
}

void TestFindPhone::withoutRunningPhoneNothingIsWritten_data()
{
    QTest::addColumn<QString>("recorded"); // what the record's ServePid is
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("reason");
    // Two verbs with different needs: `key` has to reach a phone and `language` needs a device
    // root, hence the two reasons.
    const QStringList key { "key", "RIGHT" };
    const QStringList language { "language", "es-es" };
    QTest::newRow("no record, key") << "" << key << QByteArray("no phone to talk to");
    QTest::newRow("no record, language") << "" << language << QByteArray("no phone: EZX_ROOT");
    QTest::newRow("dead simulator") << "dead" << language << QByteArray("no phone: EZX_ROOT");
    QTest::newRow("pid of another program")
        << "foreign" << language << QByteArray("no phone: EZX_ROOT");
}

void TestFindPhone::withoutRunningPhoneNothingIsWritten()
{
    QFETCH(QString, recorded);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, reason);
    if (recorded == QLatin1String("dead")) {
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForFinished(5000));
        writeFile(recordPath(), record(m_root->path(), gone.processId()));
    } else if (recorded == QLatin1String("foreign")) {
        // This test's own pid is a running process but not the simulator, so a pid that is merely
        // alive must not be enough.
        writeFile(recordPath(), record(m_root->path(), QCoreApplication::applicationPid()));
    }
    QByteArray err;
    QCOMPARE(run(args, terminal(), &err), 1);
    // One newline means one line of explanation, with no second message after it.
    QVERIFY2(err.count('\n') == 1 && err.contains(reason), err);
    QVERIFY(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        == QStringList { QStringLiteral("tmp") });
    // The default root lies below .local, as seededPhoneIsTheDefaultRoot() shows, and a refused
    // verb must not create it.
    QVERIFY(!QFileInfo::exists(m_home->path() + QStringLiteral("/.local")));
}

void TestFindPhone::seededPhoneIsTheDefaultRoot()
{
    // No phone runs, but ./run seeded one: a terminal with a bus and no EZX_ROOT uses it.
    const QString seeded = m_home->path() + QStringLiteral("/.local/share/sorbenix/phone");
    // An empty folder is enough to count as a seeded phone.
    QVERIFY(QDir().mkpath(seeded));
    QProcessEnvironment env = terminal();
    // terminal() took the bus away, so it is put back; EZX_ROOT stays unset, which leaves the
    // default root to be found.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    QByteArray err;
    QCOMPARE(run({ QStringLiteral("clock"), QStringLiteral("real") }, env, &err), 0);
    QVERIFY2(err.contains("using the phone in " + QFile::encodeName(seeded)), err);
    // mkpath made only the folder, so this file is the verb's own work.
    QVERIFY(QFileInfo::exists(seeded + QStringLiteral("/ezxsim/phone.cfg")));
}

void TestFindPhone::recordIsTrustedOnlyWhenSafe_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("good") << "good" << 0 << QByteArray("talking to the phone of ./run");
    QTest::newRow("root /") << "root /" << 1
                            << QByteArray("its device root: / is the host's own root");
    QTest::newRow("other owner") << "other owner" << 1 << QByteArray("it belongs to another user");
    QTest::newRow("mode 666") << "mode 666" << 1 << QByteArray("others may write it (mode 666)");
    // The file itself keeps mode 600 here; the folder's mode alone gets the record refused.
    QTest::newRow("folder 755") << "folder 755" << 1
                                << QByteArray("is not this user's with mode 700");
    QTest::newRow("link") << "link" << 1 << QByteArray("it is not a regular file");
    QTest::newRow("stale pid") << "stale pid" << 1 << QByteArray("no phone to talk to");
}

void TestFindPhone::recordIsTrustedOnlyWhenSafe()
{
    QFETCH(QString, record);
    QFETCH(int, exit);
    QFETCH(QByteArray, said);
    // A live phone runs in each row, so a refusal comes from the record and not from a missing
    // simulator.
    startServe();
    // A QVERIFY that fails inside startServe() ends only that function, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    const QByteArray path = QFile::encodeName(recordPath());
    qint64 pid = m_serve->processId();
    if (record == QLatin1String("stale pid")) {
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForFinished(5000));
        pid = gone.processId();
    }
    // The `::` is needed because the fetched column `record` hides the function of that name. The
    // record is written in good order first and spoiled afterwards, since writeFile() would set
    // the modes right again.
    writeFile(recordPath(),
        ::record(record == QLatin1String("root /") ? QStringLiteral("/") : m_root->path(), pid));
    if (record == QLatin1String("other owner")) {
        // Only root may give a file away; for other users the row is skipped, not failed.
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
    } else if (record == QLatin1String("mode 666")) {
        QCOMPARE(::chmod(path.constData(), 0666), 0);
    } else if (record == QLatin1String("folder 755")) {
        QCOMPARE(
            ::chmod(QFile::encodeName(QFileInfo(recordPath()).absolutePath()).constData(), 0755),
            0);
    } else if (record == QLatin1String("link")) {
        // Renaming keeps owner and mode, so the link leads to a record that is good in itself and
        // only the link can be the reason for the refusal.
        const QString real = m_home->path() + QStringLiteral("/elsewhere.cfg");
        QVERIFY(QFile::rename(recordPath(), real));
        QVERIFY(QFile::link(real, recordPath()));
    }
    // Someone to take the key.
    const QCopChannel sorbenix(QStringLiteral("EZX/Platform/Sorbenix"));
    QByteArray err;
    QCOMPARE(run({ QStringLiteral("key"), QStringLiteral("RIGHT") }, terminal(), &err), exit);
    QVERIFY2(err.contains(said), err);
    // An ignored record is said once and never lends its root or its bus.
    if (exit != 0) {
        QVERIFY2(!err.contains("talking to the phone"), err);
        // At most one, not exactly one: the row's own text in `said` is what proves that the
        // reason was given.
        QVERIFY2(err.count("ignoring the phone record") <= 1, err);
    }
}

SORBENIX_TEST_GUILESS_MAIN(TestFindPhone)

#include "tst_findphone.moc"
