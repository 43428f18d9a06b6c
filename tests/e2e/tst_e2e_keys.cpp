// The demo phone driven by its keys: "ezxphone key" presses reach the idle screen, the arrows
// move the shortcut bar's highlight and the centre key launches the highlighted shortcut, which
// the simulator, as the application manager, reports by its registry name.

#include "qcopchannel.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr char AppChannel[] = "EZX/Application/Sorbenix";
constexpr int StartMs = 20000;
// The demo's second shortcut.
constexpr char ContactsId[] = "af7e4016-5df9-4e25-832a-5519ef607553";

struct Program
{
    QProcess process;
    QByteArray out;
    QByteArray err;

    void pump()
    {
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
    }
    bool running() const { return process.state() == QProcess::Running; }
    // The first printed line holding every one of the parts, waiting up to 10 s for it.
    QByteArray lineWith(const QByteArrayList &parts)
    {
        QByteArray found;
        const bool seen = QTest::qWaitFor(
            [&] {
                pump();
                for (const QByteArray &line : out.split('\n')) {
                    if (std::all_of(parts.begin(), parts.end(),
                            [&](const QByteArray &part) { return line.contains(part); })) {
                        found = line;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return seen ? found : QByteArray();
    }
};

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
    QProcessEnvironment environment() const;
    int ezxphone(const QStringList &args);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<Program> m_serve;
    std::unique_ptr<Program> m_sorbenix;
};

void TestE2eKeys::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
    QVERIFY(QFile::exists(QStringLiteral(SORBENIX)));
    QVERIFY(QDir(QStringLiteral(DEMO_PHONE)).exists());
}

QProcessEnvironment TestE2eKeys::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_ROOT"), m_root->filePath(QStringLiteral("phone")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("EZX_APP_NAME"));
    return env;
}

void TestE2eKeys::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // cp -a keeps the demo's "proc" a link to the host's /proc instead of copying it.
    const QString phone = m_root->filePath(QStringLiteral("phone"));
    QCOMPARE(QProcess::execute(
                 QStringLiteral("cp"), { QStringLiteral("-a"), QStringLiteral(DEMO_PHONE), phone }),
        0);

    m_serve = std::make_unique<Program>();
    m_serve->process.setProcessEnvironment(environment());
    m_serve->process.start(QStringLiteral(EZXPHONE), { QStringLiteral("serve") });
    QVERIFY(m_serve->process.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(QStringLiteral("/hardkey/bc")), StartMs);

    m_sorbenix = std::make_unique<Program>();
    m_sorbenix->process.setProcessEnvironment(environment());
    m_sorbenix->process.start(QStringLiteral(SORBENIX), {});
    QVERIFY(m_sorbenix->process.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(
        QCopChannel::isRegistered(QLatin1String(AppChannel)) || !m_sorbenix->running(), StartMs);
    m_sorbenix->pump();
    QVERIFY2(m_sorbenix->running(), m_sorbenix->err);
}

void TestE2eKeys::cleanup()
{
    if (m_sorbenix && m_sorbenix->running()) {
        ezxphone({ QStringLiteral("app"), QStringLiteral("stop"), QStringLiteral("Sorbenix") });
        if (!m_sorbenix->process.waitForFinished(10000))
            m_sorbenix->process.kill();
    }
    if (m_serve && m_serve->running()) {
        m_serve->process.terminate();
        if (!m_serve->process.waitForFinished(10000))
            m_serve->process.kill();
    }
    m_sorbenix.reset();
    m_serve.reset();
    m_root.reset();
}

int TestE2eKeys::ezxphone(const QStringList &args)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(EZXPHONE), args);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TestE2eKeys::centreKeyLaunchesTheHighlightedShortcut()
{
    // The first Right only shows the highlight on slot 1; the second moves it to slot 2.
    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("RIGHT") }), 0);
    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("RIGHT") }), 0);
    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("RETURN") }), 0);

    const QByteArray line = m_serve->lineWith({ "/AM/Launcher", "launchApp", ContactsId });
    QVERIFY2(!line.isEmpty(), m_serve->out);
    QVERIFY2(line.contains("=> Contacts"), line);
    // Only the centre key launched something.
    QCOMPARE(m_serve->out.count("launchApp"), 1);
    QVERIFY(m_sorbenix->running());
}

QTEST_GUILESS_MAIN(TestE2eKeys)

#include "tst_e2e_keys.moc"
