// The real idle screen on skins with extreme numbers: it stays alive, keeps drawing the screen,
// answers keys and stays small. Each row runs its own copy of the program directory, so the
// skin of the row is the one in use.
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

// Registered by the player once it is up; extremeNumbers() waits for this channel before it sets a
// track.
constexpr char PlayerChannel[] = "EZX/Application/rockboxui.portrait";
// 204800 KiB. A row fails once the idle screen's resident memory reaches this, so a skin number
// used as a count or a size must not turn into memory of that order.
constexpr qint64 MaxResidentKiB = 200 * 1024;

// Resident memory of a process, from the kernel.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // -1 stands for "could not tell", both here and when no VmRSS line is found. The caller asks
    // for more than 0, so an unreadable status fails the row instead of passing as a small
    // program.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:    51234 kB" loses its six-character label, then the blanks around it, and the
        // first word left gives 51234.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

// Each data row builds its own DemoPhone in extremeNumbers(), and cleanup() takes it down after
// the row, so no skin or configuration carries over to the next one.
class TestE2eHostileSkin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void extremeNumbers_data();
    void extremeNumbers();

private:
    std::unique_ptr<DemoPhone> m_phone;
    // A member rather than a local: a failed check returns from the test at once, and cleanup()
    // must still be able to stop the player.
    Program m_player;
};

void TestE2eHostileSkin::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2eHostileSkin::cleanup()
{
    // The phone is null if a row ended before making it. The idle screen and the player stop
    // before serve, the simulator they run against, and the object that owns serve goes last.
    if (m_phone)
        m_phone->stopSorbenix();
    m_player.stop();
    if (m_phone)
        m_phone->serve.stop();
    m_phone.reset();
}

void TestE2eHostileSkin::extremeNumbers_data()
{
    QTest::addColumn<QByteArray>("skin");
    // Set for the rows that place or size album art: they need a player with a track.
    QTest::addColumn<bool>("player");
    // Left empty where no particular warning is required; the contains() check then holds for any
    // output.
    QTest::addColumn<QByteArray>("said"); // a warning the idle screen must give

    // Turns the elements on, so that the numbers a row appends are put to use. Rows about the
    // clocks write a [SCREEN] group of their own instead.
    const QByteArray shows = "[SCREEN]\nSysInfo = Yes\nNotes = Yes\nShowDate = Yes\n"
                             "ShowTime = Yes\nAlbumArt = Yes\nAnalog = Yes\n";
    // 2147483647 is the largest 32-bit int: adding 1 to it or doubling it overflows, which is
    // undefined for signed numbers and is what a sanitizer build reports.
    QTest::newRow("IconOn at the int limit")
        << shows + "[ICONS]\nIconOn = 2147483647\nIcon1size = 2147483647\n"
        << false << QByteArray();
    QTest::newRow("IconOn 30000") << shows + "[ICONS]\nIconOn = 30000\nIcon2size = -30000\n"
                                  << false << QByteArray();
    QTest::newRow("album art at the int limit")
        << shows + "[ALBUMART]\nLeft = 10\nTop = 10\nWidth = 2147483647\nHeight = 2147483647\n"
        << true << QByteArray();
    QByteArray high = shows
        + "[ICONS]\nLeft1 = 2147483647\nTop1 = 2147483647\nArrow1left = "
          "2147483647\nArrow1top = 2147483647\nShowArrow = Yes\n";
    // The minimum has a trap of its own: -2147483648 has no positive counterpart in an int, so
    // even negating it overflows.
    QByteArray low = shows
        + "[ICONS]\nLeft1 = -2147483648\nTop1 = -2147483648\nArrow2left = "
          "-2147483648\nShowArrow = Yes\n";
    for (const char *group :
        { "TEXTTIME", "TEXTDATE", "NOTES", "ICONTEXT", "ALBUMART", "ANALOG" }) {
        high += QByteArray("[") + group + "]\nLeft = 2147483647\nTop = 2147483647\n";
        low += QByteArray("[") + group + "]\nLeft = -2147483648\nTop = -2147483648\n";
    }
    // SYSINFO stays out of the loop because its positions have other key names, one pair for each
    // line.
    high += "[SYSINFO]\nLine1left = 2147483647\nLine1top = 2147483647\n";
    low += "[SYSINFO]\nLine2left = -2147483648\nLine2top = -2147483648\n";
    QTest::newRow("Left and Top at the int maximum") << high << true << QByteArray();
    QTest::newRow("Left and Top at the int minimum") << low << true << QByteArray();
    QTest::newRow("Lines") << shows
            + "[NOTES]\nLines = 2147483647\nLeading = 2147483647\nWidth = 2147483647\n"
              "Height = 2147483647\nTextSize = 2147483647\n"
                           << false << QByteArray();
    QTest::newRow("Interval and Space")
        << QByteArray("[SCREEN]\nBinary = Yes\nInterval = 1\nSecs = Yes\n"
                      "[HOUR]\nLeft = 2147483647\nSpace = 2147483647\n"
                      "[MIN]\nSpace = -2147483648\n[DATE]\nSpace = 2147483647\n")
        << false << QByteArray();
    QTest::newRow("Interval at the int limit")
        << QByteArray("[SCREEN]\nBinary = Yes\nInterval = 2147483647\n"
                      "[SEC]\nLeft = -2147483648\nTop = 2147483647\n")
        << false << QByteArray();
    QTest::newRow("image clock positions")
        << QByteArray("[SCREEN]\nBinary = No\nDigitalClock = Yes\nCalendar = Yes\n"
                      "[HOUR]\nLeft = 2147483647\nTop = -2147483648\nSpace = 2147483647\n"
                      "[DAYOFWEEK]\nLeft = -2147483648\n[MONTH]\nTop = 2147483647\n")
        << false << QByteArray();
    // The literal is split after \x07 because E is a hex digit: unsplit, the escape would swallow
    // both letters of "EEN". Escape bytes stand in a group name, a value, a key and a line of
    // their own; the last loop of extremeNumbers() lets no control byte but the newline through.
    QTest::newRow("control bytes in names and values")
        << QByteArray("[SCR\x1b]0;owned\x07"
                      "EEN]\nAnalog = Y\x1b[2Jes\n[NOTES]\nLe\x1b[2Jft = 1\n\x1b[2J\n")
        << false << QByteArray();
    // File names that leave the skin: refused, and the warning names the key.
    QTest::newRow("wallpaper above the skin")
        << QByteArray("[SCREEN]\nWallpaper = ../../../../outside.png\n") << false
        << QByteArray("[SCREEN] Wallpaper = ../../../../outside.png leaves the skin's folder");
    QTest::newRow("analog face by a host path")
        << QByteArray("[SCREEN]\nAnalog = Yes\n[ANALOG]\nImage = /etc/hostname\n") << false
        << QByteArray("[ANALOG] Image = /etc/hostname leaves the skin's folder");
}

void TestE2eHostileSkin::extremeNumbers()
{
    QFETCH(QByteArray, skin);
    QFETCH(bool, player);
    QFETCH(QByteArray, said);

    m_phone = std::make_unique<DemoPhone>();
    // The skin check names what is wrong with the skin, the settings what they replace, and the
    // wallpaper a picture outside the skin's folder it does not show.
    m_phone->expectWarning(
        QStringLiteral("^warning: sorbenix.skin: .*/screen/hostile/settings.cfg"));
    m_phone->expectWarning(
        QStringLiteral("^warning: ezx.config: .*/screen/hostile/settings.cfg: .* is out of range"));
    m_phone->expectWarning(
        QStringLiteral("^warning: sorbenix.wallpaper: .*/screen/hostile/settings.cfg .* leaves the "
                       "skin's folder"));
    m_phone->copy();
    // A program directory of our own: the original's files and one skin, "hostile".
    const QString appDir = m_phone->filePath(QStringLiteral("app"));
    QVERIFY(TestSupport::copyTree(
        QFileInfo(QStringLiteral(SORBENIX)).absolutePath(), appDir, TestSupport::Links::Keep));
    QDir().mkpath(appDir + QStringLiteral("/screen/hostile"));
    QFile settings(appDir + QStringLiteral("/screen/hostile/settings.cfg"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(skin);
    settings.close();
    // The shipped configuration (shortcuts and all), on the row's skin.
    const QString configPath
        = m_phone->phone(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"));
    // QFile::copy() does not overwrite, so a configuration already there has to go first.
    QFile::remove(configPath);
    QVERIFY(QFile::copy(appDir + QStringLiteral("/ezxsorbenixbackup.cfg"), configPath));
    {
        // The block ends the ZConfig before serve and the idle screen start. Walltype and
        // WallclockSelected together select the folder screen/hostile written above.
        ZConfig config(configPath);
        QVERIFY(config.writeEntry("AM", "Walltype", "Wallclock"));
        QVERIFY(config.writeEntry("AM", "WallclockSelected", "hostile"));
        QVERIFY(config.writeEntry("AM", "Notes", "Yes"));
    }

    m_phone->startServe();
    // A failed check inside a helper returns only from that helper, so the test has to ask and
    // stop by itself.
    if (QTest::currentTestFailed())
        return;
    // Must be set before startSorbenix(), or the row's skin would not be the one in use.
    m_phone->sorbenixPath = appDir + QStringLiteral("/sorbenix");
    m_phone->startSorbenix();
    if (QTest::currentTestFailed())
        return;
    if (player) {
        m_phone->launch(m_player, QStringLiteral(EZXPHONE),
            { QStringLiteral("player"), QStringLiteral("start") });
        QTRY_VERIFY_WITH_TIMEOUT(
            QCopChannel::isRegistered(QLatin1String(PlayerChannel)), DemoPhone::StartMs);
        QCOMPARE(m_phone->ezxphone({ QStringLiteral("player"), QStringLiteral("track"),
                     QStringLiteral("/MMC/Music/Velvet Circuit/Night Drive/01 Neon Mile.mp3") }),
            0);
    }
    for (const char *key : { "RIGHT", "RIGHT", "LEFT", "DOWN", "UP", "F4", "RIGHT" })
        QCOMPARE(m_phone->ezxphone({ QStringLiteral("key"), QLatin1String(key) }), 0);

    const QImage shot = m_phone->screenshot();
    QTest::qWait(100); // the event loop reads what the program printed
    // Moves the output into err, which the checks below read.
    m_phone->sorbenix.pump();
    QVERIFY2(m_phone->sorbenix.running(), m_phone->sorbenix.err.right(2000));
    QCOMPARE(shot.size(), QSize(240, 320));
    // Read while the program still runs: a process that has ended has no id, and the result would
    // be -1.
    const qint64 resident = residentKiB(m_phone->sorbenix.process.processId());
    QVERIFY2(resident > 0 && resident < MaxResidentKiB, qPrintable(QString::number(resident)));
    // Sanitizers report on standard error; a clean run says nothing of them.
    QByteArrayList reports;
    // Collects every report line, so that one failure message shows them all.
    for (const QByteArray &line : m_phone->sorbenix.err.split('\n')) {
        if (line.contains("runtime error") || line.contains("AddressSanitizer"))
            reports.append(line);
    }
    QVERIFY2(reports.isEmpty(), reports.join('\n').constData());
    QVERIFY2(m_phone->sorbenix.err.contains(said), m_phone->sorbenix.err.right(2000));
    // What it printed quotes the skin's bytes escaped: nothing a terminal would obey.
    for (const char c : std::as_const(m_phone->sorbenix.err))
        QVERIFY2((uchar(c) >= 0x20 && uchar(c) != 0x7f) || c == '\n',
            m_phone->sorbenix.err.toHex(' ').constData());
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eHostileSkin)
#include "tst_e2e_hostileskin.moc"
