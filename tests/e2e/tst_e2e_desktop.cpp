// The real programs on a bus of their own: the demo phone copied to a fresh device root,
// "ezxphone serve" as the platform and "sorbenix" from the build's bin folder (so its program
// directory has the shipped files). What the screenshot shows, what crosses the bus, and that
// both stop cleanly.

#include "qcopchannel.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr char AppChannel[] = "EZX/Application/Sorbenix";
constexpr int StartMs = 20000;

// Pixels that differ strongly from their right neighbour: the edges of text and icons, which
// a wallpaper's gradients and a flat fill do not have.
int edgesIn(const QImage &image, int top, int bottom)
{
    int edges = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = image.pixelColor(x + 1, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue())
                > 150)
                ++edges;
        }
    }
    return edges;
}

// A long-running program with what it printed so far.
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
    bool printed(const QByteArray &line)
    {
        return QTest::qWaitFor(
            [&] {
                pump();
                return out.contains(line + '\n');
            },
            10000);
    }
};

} // namespace

class TestE2eDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void screenshotShowsTheDesktop();
    void keysKeepTheDesktopUp();
    void voiceKeyCrossesTheBus();

private:
    QProcessEnvironment environment() const;
    int ezxphone(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr);
    QString shotPath() const { return m_root->filePath(QStringLiteral("shot.png")); }
    QImage screenshot();
    void stopBoth();

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<Program> m_serve;
    std::unique_ptr<Program> m_sorbenix;
};

void TestE2eDesktop::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
    QVERIFY(QFile::exists(QStringLiteral(SORBENIX)));
    QVERIFY(QDir(QStringLiteral(DEMO_PHONE)).exists());
}

QProcessEnvironment TestE2eDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_ROOT"), m_root->filePath(QStringLiteral("phone")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("EZX_APP_NAME"));
    return env;
}

void TestE2eDesktop::init()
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

void TestE2eDesktop::cleanup()
{
    stopBoth();
    m_sorbenix.reset();
    m_serve.reset();
    m_root.reset();
}

void TestE2eDesktop::stopBoth()
{
    // The platform's way to end an application: quit() on its channel, which app stop sends
    // and waits on. The idle screen then leaves main() normally.
    if (m_sorbenix && m_sorbenix->running()) {
        QByteArray err;
        QCOMPARE(
            ezxphone({ QStringLiteral("app"), QStringLiteral("stop"), QStringLiteral("Sorbenix") },
                nullptr, &err),
            0);
        QVERIFY2(m_sorbenix->process.waitForFinished(10000), err);
        m_sorbenix->pump();
        QCOMPARE(m_sorbenix->process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_sorbenix->process.exitCode() == 0, m_sorbenix->err);
        QVERIFY(!QCopChannel::isRegistered(QLatin1String(AppChannel)));
    }
    if (m_serve && m_serve->running()) {
        m_serve->process.terminate();
        QVERIFY(m_serve->process.waitForFinished(10000));
        QCOMPARE(m_serve->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_serve->process.exitCode(), 0);
    }
}

int TestE2eDesktop::ezxphone(const QStringList &args, QByteArray *out, QByteArray *err)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(EZXPHONE), args);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QImage TestE2eDesktop::screenshot()
{
    QFile::remove(shotPath());
    QByteArray err;
    const int status = ezxphone({ QStringLiteral("screenshot"), shotPath() }, nullptr, &err);
    if (status != 0) {
        qWarning("ezxphone screenshot: %d %s", status, err.constData());
        return QImage();
    }
    return QImage(shotPath(), "PNG");
}

void TestE2eDesktop::screenshotShowsTheDesktop()
{
    const QImage shot = screenshot();
    QCOMPARE(shot.size(), QSize(240, 320));
    // The header (signal, battery, time) on top and the soft keys' texts at the bottom.
    const int header = edgesIn(shot, 0, 24);
    const int softKeys = edgesIn(shot, 290, 320);
    QVERIFY2(header > 20, qPrintable(QString::number(header)));
    QVERIFY2(softKeys > 20, qPrintable(QString::number(softKeys)));
    // Between them, the wallpaper: neither black nor one flat colour.
    QVERIFY(shot.pixelColor(120, 150) != QColor(Qt::black));
    QVERIFY(shot.pixelColor(10, 150) != shot.pixelColor(120, 250));
}

void TestE2eDesktop::keysKeepTheDesktopUp()
{
    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("F9") }), 0);
    QCOMPARE(screenshot().size(), QSize(240, 320));
    QVERIFY(m_sorbenix->running());
    // Whatever the soft key opened closes again with the cancel key.
    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("F2") }), 0);
    QCOMPARE(screenshot().size(), QSize(240, 320));
    QVERIFY(m_sorbenix->running());
}

void TestE2eDesktop::voiceKeyCrossesTheBus()
{
    // The voice key typed into the idle screen leaves it as the phone's hard-key broadcast.
    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("F6") }), 0);
    QVERIFY2(m_serve->printed("/hardkey/bc keyMsg(int,int) int:4149 int:1"), m_serve->out);
    QVERIFY2(m_serve->printed("/hardkey/bc keyMsg(int,int) int:4149 int:0"), m_serve->out);
    QVERIFY(m_sorbenix->running());
}

QTEST_GUILESS_MAIN(TestE2eDesktop)

#include "tst_e2e_desktop.moc"
