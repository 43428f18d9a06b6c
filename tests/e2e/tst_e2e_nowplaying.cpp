// The simulated Rockbox with the real idle screen: the demo phone on skin 03 (album art), a
// track with a cover of one colour, and what the screenshot shows before and after the music key.

#include "qcopchannel.h"
#include "zconfig.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr char AppChannel[] = "EZX/Application/Sorbenix";
constexpr char PlayerChannel[] = "EZX/Application/rockboxui.portrait";
constexpr int StartMs = 20000;
const QColor Cover(255, 0, 255);

// Pixels of the cover's colour (JPEG moves each channel a little).
int coverPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() > 200)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestE2eNowPlaying : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void playerTrackShowsItsCover();

private:
    QString phone(const QString &path) const { return m_root->filePath("phone" + path); }
    QProcessEnvironment environment() const;
    int ezxphone(const QStringList &args, QByteArray *err = nullptr);
    QProcess *startLong(const QStringList &args);
    QImage screenshot();

    std::unique_ptr<QTemporaryDir> m_root;
    QList<QProcess *> m_running; // newest last; stopped in reverse
    std::unique_ptr<QProcess> m_sorbenix;
};

void TestE2eNowPlaying::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus");
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                 { QStringLiteral("-a"), QStringLiteral(DEMO_PHONE), m_root->filePath("phone") }),
        0);
}

QProcessEnvironment TestE2eNowPlaying::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_ROOT"), m_root->filePath(QStringLiteral("phone")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("EZX_APP_NAME"));
    return env;
}

int TestE2eNowPlaying::ezxphone(const QStringList &args, QByteArray *err)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(EZXPHONE), args);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QProcess *TestE2eNowPlaying::startLong(const QStringList &args)
{
    auto *process = new QProcess(this);
    process->setProcessEnvironment(environment());
    process->start(QStringLiteral(EZXPHONE), args);
    m_running.append(process);
    return process;
}

QImage TestE2eNowPlaying::screenshot()
{
    const QString path = m_root->filePath(QStringLiteral("shot.png"));
    QFile::remove(path);
    if (ezxphone({ QStringLiteral("screenshot"), path }) != 0)
        return QImage();
    return QImage(path, "PNG");
}

void TestE2eNowPlaying::cleanup()
{
    if (m_sorbenix && m_sorbenix->state() == QProcess::Running) {
        ezxphone({ QStringLiteral("app"), QStringLiteral("stop"), QStringLiteral("Sorbenix") });
        if (!m_sorbenix->waitForFinished(10000))
            m_sorbenix->kill();
    }
    while (!m_running.isEmpty()) {
        QProcess *process = m_running.takeLast();
        process->terminate();
        if (!process->waitForFinished(10000))
            process->kill();
        delete process;
    }
}

void TestE2eNowPlaying::playerTrackShowsItsCover()
{
    // Skin 03 over the backup configuration, and an album of our own with a one-colour cover.
    const QString config = phone("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg");
    QDir().mkpath(QFileInfo(config).absolutePath());
    QFile::remove(config);
    QVERIFY(QFile::copy(QFileInfo(QStringLiteral(SORBENIX)).absolutePath()
            + QStringLiteral("/ezxsorbenixbackup.cfg"),
        config));
    {
        ZConfig cfg(config, true);
        QVERIFY(cfg.writeEntry("AM", "Walltype", "Wallclock"));
        QVERIFY(cfg.writeEntry("AM", "WallclockSelected", "03"));
    }
    QVERIFY(QDir().mkpath(phone("/mmc/mmca1/Music/Test Band/Test Album")));
    QImage cover(64, 64, QImage::Format_RGB32);
    cover.fill(Cover);
    QVERIFY(cover.save(phone("/mmc/mmca1/Music/Test Band/Test Album/cover.jpg")));

    QProcess *serve = startLong({ QStringLiteral("serve") });
    QVERIFY(serve->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(QStringLiteral("/hardkey/bc")), StartMs);

    m_sorbenix = std::make_unique<QProcess>();
    m_sorbenix->setProcessEnvironment(environment());
    m_sorbenix->start(QStringLiteral(SORBENIX), {});
    QVERIFY(m_sorbenix->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(QLatin1String(AppChannel)), StartMs);

    // The album art rectangle of skin 03: (184, 160) on the desktop, 48 x 48, below the header.
    const QRect artColumn(184, 160, 48, 100);
    const QImage before = screenshot();
    QCOMPARE(before.size(), QSize(240, 320));
    QCOMPARE(coverPixels(before, artColumn), 0);

    QProcess *player = startLong({ QStringLiteral("player"), QStringLiteral("start") });
    QVERIFY(player->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(QLatin1String(PlayerChannel)), StartMs);
    QByteArray err;
    QVERIFY2(ezxphone({ QStringLiteral("player"), QStringLiteral("track"),
                          QStringLiteral("/MMC/Music/Test Band/Test Album/07 Test Tune.mp3") },
                 &err)
            == 0,
        err);
    QCOMPARE(QFile::exists(phone("/tmp/rbcurrent")), true);

    // UPDATE_MUSIC puts the cover into the skin's album-art image.
    int art = 0;
    QTRY_VERIFY_WITH_TIMEOUT((art = coverPixels(screenshot(), artColumn)) > 40 * 40, StartMs);
    QVERIFY2(art <= 48 * 48 + 48, qPrintable(QString::number(art)));

    // The music key switches the bar to the player: the cover also stands in its first slot.
    QCOMPARE(ezxphone({ QStringLiteral("key"), QStringLiteral("F4") }), 0);
    const QRect screen(0, 0, 240, 320);
    QTRY_VERIFY_WITH_TIMEOUT(coverPixels(screenshot(), screen) > art + 20 * 20, StartMs);

    // Closing the player takes the bar and the album art back.
    QCOMPARE(ezxphone({ QStringLiteral("player"), QStringLiteral("stop") }), 0);
    QTRY_COMPARE_WITH_TIMEOUT(coverPixels(screenshot(), screen), 0, StartMs);
    QCOMPARE(m_sorbenix->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestE2eNowPlaying)
#include "tst_e2e_nowplaying.moc"
