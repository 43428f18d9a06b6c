// The simulated Rockbox with the real idle screen: the demo phone on skin 03 (album art), a
// track with a cover of one colour, and what the screenshot shows before and after the music key.

#include "demophone.h"
#include "testmain.h"
#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

constexpr char PlayerChannel[] = "EZX/Application/rockboxui.portrait";
constexpr int StartMs = DemoPhone::StartMs;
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
    QString phone(const QString &path) const { return m_phone->phone(path); }
    QImage screenshot() { return m_phone->screenshot(); }

    std::unique_ptr<DemoPhone> m_phone;
    Program m_player;
};

void TestE2eNowPlaying::initTestCase()
{
    DemoPhone::checkHost();
    m_phone = std::make_unique<DemoPhone>();
    m_phone->copy();
}

// The idle screen the platform's way first, then the player, then the platform itself.
void TestE2eNowPlaying::cleanup()
{
    m_phone->stopSorbenix();
    m_player.stop();
    m_phone->serve.stop();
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
    // The player plays only tracks that are there.
    QFile track(phone("/mmc/mmca1/Music/Test Band/Test Album/07 Test Tune.mp3"));
    QVERIFY(track.open(QIODevice::WriteOnly));
    track.close();

    m_phone->startServe();
    if (QTest::currentTestFailed())
        return;
    m_phone->startSorbenix();
    if (QTest::currentTestFailed())
        return;

    // The album art rectangle of skin 03: (184, 160) on the desktop, 48 x 48, below the header.
    const QRect artColumn(184, 160, 48, 100);
    const QImage before = screenshot();
    QCOMPARE(before.size(), QSize(240, 320));
    QCOMPARE(coverPixels(before, artColumn), 0);

    m_phone->launch(
        m_player, QStringLiteral(EZXPHONE), { QStringLiteral("player"), QStringLiteral("start") });
    QVERIFY(m_player.process.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(QLatin1String(PlayerChannel)), StartMs);
    QByteArray err;
    QVERIFY2(
        m_phone->ezxphone({ QStringLiteral("player"), QStringLiteral("track"),
                              QStringLiteral("/MMC/Music/Test Band/Test Album/07 Test Tune.mp3") },
            nullptr, &err)
            == 0,
        err);
    QCOMPARE(QFile::exists(phone("/tmp/rbcurrent")), true);

    // UPDATE_MUSIC puts the cover into the skin's album-art image.
    int art = 0;
    QTRY_VERIFY_WITH_TIMEOUT((art = coverPixels(screenshot(), artColumn)) > 40 * 40, StartMs);
    QVERIFY2(art <= 48 * 48 + 48, qPrintable(QString::number(art)));

    // The music key switches the bar to the player: the cover also stands in its first slot.
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QStringLiteral("F4") }), 0);
    const QRect screen(0, 0, 240, 320);
    QTRY_VERIFY_WITH_TIMEOUT(coverPixels(screenshot(), screen) > art + 20 * 20, StartMs);

    // Closing the player takes the bar and the album art back.
    QCOMPARE(m_phone->ezxphone({ QStringLiteral("player"), QStringLiteral("stop") }), 0);
    QTRY_COMPARE_WITH_TIMEOUT(coverPixels(screenshot(), screen), 0, StartMs);
    QCOMPARE(m_phone->sorbenix.process.state(), QProcess::Running);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eNowPlaying)
#include "tst_e2e_nowplaying.moc"
