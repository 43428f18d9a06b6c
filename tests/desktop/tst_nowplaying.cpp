// Now playing: the player's path and its roots, the cover order, the track name, the album art
// and the two player messages, on a real desktop and a temporary phone.

#include "desktopfixture.h"
#include "desktopstate.h"
#include "globals.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "screenx.h"
#include "trackpath.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscrollpanel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QKeyEvent>
#include <QSignalSpy>

#include <functional>

using namespace DesktopFixture;

namespace {

// Where the album art image is expected once it is off the screen. Tests first move it to (10,
// 10), so finding it here proves that the call under test moved it.
const QPoint Parked(321, 321);
// Channels in these four colours are 0, 128 or 255, the levels colourOf() rounds to, so a picture
// can be compared with them by plain equality.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Green(0, 255, 0);
const QColor Grey(128, 128, 128);

// init() puts a green picture here, so a green cover in the bar means that neither cover.jpg nor
// folder.jpg was used.
const char PlayerIcon[] = "/mmc/mmca1/.system/QTDownLoad/rockbox/rockbox_usr.png";
// The phone folder that "/MMC/Music/Band/Album/" maps to. It keeps its final slash because the
// tests append the file name directly.
const char Album[] = "/mmc/mmca1/Music/Band/Album/";

// The fixture colour a picture shows; JPEG moves each channel a little.
QColor colourOf(const ZImage *image)
{
    const QImage picture = image->pixmap().toImage();
    // A null picture gives an invalid colour, which equals none of the fixture colours, so the
    // caller's comparison fails without reading a pixel.
    if (picture.isNull())
        return QColor();
    // The centre is far from the edges, where scaling or JPEG could blend in something else; a 30
    // x 30 picture is read at (15, 15).
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // Rounds to the nearest fixture level: 0 to 63 gives 0, 64 to 191 gives 128, the rest 255. A
    // red that JPEG turned into (254, 1, 0) comes back as (255, 0, 0).
    const auto level = [](int v) { return v < 64 ? 0 : v < 192 ? 128 : 255; };
    return QColor(level(c.red()), level(c.green()), level(c.blue()));
}

// A key pressed and let go, as the keyboard gives it: to the window.
void press(ScreenX *screen, int key)
{
    // Both halves go out because a handler may act on either one. sendEvent() returns after the
    // handler has run, so the event can live on the stack.
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &event);
    }
}

} // namespace

// QtTest runs init() and cleanup() around each test and each data row. A typical test writes cover
// files and the track path to the phone, builds the screen with makeScreen(), opens a QCopChannel
// under a player's name so that the player counts as running, and then calls the screen. Results
// are read from the named child widgets and from the global desk.
class TestNowPlaying : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void rootMapping_data();
    void rootMapping();

    void coverWinsOverFolder();
    void folderWinsOverDefault();
    void neitherCover();
    void musicModeKeepsBarCover_data();
    void musicModeKeepsBarCover();
    void coverShowsAsEntered_data();
    void coverShowsAsEntered();
    void platformPlayerLeavesBarAlone();
    void noPlayerTurnsAlbumArtOff();
    void garbageFileIsHarmless();

    void updateScreenWithoutPlayer();
    void updateMusic_data();
    void updateMusic();
    void otherMessagesIgnored();

private:
    void makeScreen();
    // The path goes in as one line ended by a newline. A failing QVERIFY here returns from play()
    // only; the test itself goes on.
    void play(const QByteArray &path) { QVERIFY(m_phone->write("/tmp/rbcurrent", path + "\n")); }
    // Looks through the screen's children by object name and type. It returns null when nothing
    // matches and the callers use the result unchecked, so the names must agree with the screen's.
    template<class T> T *element(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }

    // Declared before the screen, so the phone would outlive it even without cleanup().
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

void TestNowPlaying::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // desk is global and the screen changes it, so values from the previous test must be wiped
    // before a new screen is built.
    desk = DesktopState();
    // The album art's placeholder. Its 4 x 4 size differs from the other sizes used here, which
    // lets a test tell an unscaled placeholder from a scaled one.
    QVERIFY(writeAppImage(QStringLiteral("null.png"), solidImage(4, 4, Grey)));
    QVERIFY(writeImage(m_phone->path(PlayerIcon), solidImage(8, 8, Green)));
}

void TestNowPlaying::cleanup()
{
    // The screen goes first, while the phone's files that it works with still exist.
    m_screen.reset();
    m_phone.reset();
}

// Start-up turns the album art off (no player); the tests set the state they need.
void TestNowPlaying::makeScreen()
{
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    // These values must be set after the constructor, which would otherwise overwrite them.
    desk.activePlayer = 0;
    desk.musicMode = 0;
    // 20 x 20 differs from the 16 x 16 covers and the bar's 30 x 30, so a size check shows which
    // scaling took place.
    desk.albumArtWidth = 20;
    desk.albumArtHeight = 20;
}

void TestNowPlaying::rootMapping_data()
{
    // path is what the player reports, directory is the result of directory() followed by
    // mapRoot(), and name is the result of trackName().
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    // The part up to the last slash is "/MMC/Music/Band/Album/"; its leading "/MMC/" becomes
    // "/mmc/mmca1/". The name loses ".mp3".
    QTest::newRow("card") << "/MMC/Music/Band/Album/01 Intro.mp3"
                          << "/mmc/mmca1/Music/Band/Album/"
                          << "01 Intro";
    QTest::newRow("phone, last dot cuts") << "/Phone/a.b.mp3"
                                          << "/ezxlocal/download/mystuff/"
                                          << "a.b";
    QTest::newRow("other root unchanged") << "/media/song.ogg"
                                          << "/media/"
                                          << "song";
    // A root that occurs a second time leaves the whole directory unmapped, the leading "/MMC/"
    // included.
    QTest::newRow("root again further on") << "/MMC/x/MMC/y.mp3"
                                           << "/MMC/x/MMC/"
                                           << "y";
    QTest::newRow("case matters") << "/mmc/t.mp3"
                                  << "/mmc/"
                                  << "t";
    // "/MMC/" occurs only once here, but after the "x", so it is no root and stays as it is.
    QTest::newRow("root not at the start") << "x/MMC/t.mp3"
                                           << "x/MMC/"
                                           << "t";
    // With no dot to cut at, everything after the last slash is the name.
    QTest::newRow("name without a dot") << "/MMC/Music/Track"
                                        << "/mmc/mmca1/Music/"
                                        << "Track";
    // Without a slash both results are empty: "song" is not taken as a name either.
    QTest::newRow("no slash") << "song.mp3"
                              << ""
                              << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestNowPlaying::rootMapping()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QFETCH(QString, name);
    // directory() comes first, so mapRoot() is given a path without the file name.
    QCOMPARE(TrackPath::mapRoot(TrackPath::directory(path)), directory);
    QCOMPARE(TrackPath::trackName(path), name);
}

void TestNowPlaying::coverWinsOverFolder()
{
    QVERIFY(
        writeImage(m_phone->path(Album + QStringLiteral("folder.jpg")), solidImage(16, 16, Red)));
    // Both files exist in different colours, so the colour that appears tells which one was
    // chosen.
    QVERIFY(
        writeImage(m_phone->path(Album + QStringLiteral("cover.jpg")), solidImage(16, 16, Blue)));
    play("/MMC/Music/Band/Album/01 Intro.mp3");
    makeScreen();
    // Having this channel open is what makes the player count as running. It has to exist before
    // the calls below and lives to the end of the test.
    QCopChannel player(QStringLiteral("EZX/Application/rockboxui.portrait"));

    m_screen->getTrackInfo();
    const ZImage *slot = element<ZImage>("slotImage1");
    // The 16 x 16 file is scaled up to the bar's size.
    QCOMPARE(slot->pixmap().size(), QSize(30, 30));
    QCOMPARE(colourOf(slot), Blue);
    QCOMPARE(element<ZLabel>("nowPlayingLabel")->text(), "01 Intro");
    QCOMPARE(element<ZLabel>("nowPlayingLabel")->truncateString(), "...");

    m_screen->getAlbumArt();
    // makeScreen() left this at 0, so the 2 comes from the calls above having found the player's
    // channel.
    QCOMPARE(desk.activePlayer, 2);
    const ZImage *art = element<ZImage>("albumArtImage");
    // The size comes from the album art width and height in desk, not from the bar.
    QCOMPARE(art->pixmap().size(), QSize(20, 20));
    QCOMPARE(colourOf(art), Blue);
}

void TestNowPlaying::folderWinsOverDefault()
{
    // "/Phone/a.b.mp3" maps to this directory, and no cover.jpg is written, so folder.jpg is the
    // next choice.
    QVERIFY(writeImage(
        m_phone->path("/ezxlocal/download/mystuff/folder.jpg"), solidImage(16, 16, Red)));
    play("/Phone/a.b.mp3");
    makeScreen();
    // The landscape player's channel counts as a running player just as the portrait one does.
    QCopChannel player(QStringLiteral("EZX/Application/rockboxui.landscape"));
    m_screen->getTrackInfo();
    QCOMPARE(colourOf(element<ZImage>("slotImage1")), Red);
    m_screen->getAlbumArt();
    QCOMPARE(colourOf(element<ZImage>("albumArtImage")), Red);
    QCOMPARE(element<ZLabel>("nowPlayingLabel")->text(), "a.b");
}

void TestNowPlaying::neitherCover()
{
    // No picture is written to the album folder, so the two places fall back separately: the bar
    // to the player's icon (8 x 8 to 30 x 30), the album art to null.png (4 x 4 to 20 x 20).
    play("/MMC/Music/Band/Album/02 Song.mp3");
    makeScreen();
    QCopChannel player(QStringLiteral("EZX/Application/rockboxui.portrait"));
    m_screen->getTrackInfo();
    QCOMPARE(element<ZImage>("slotImage1")->pixmap().size(), QSize(30, 30));
    QCOMPARE(colourOf(element<ZImage>("slotImage1")), Green);
    m_screen->getAlbumArt();
    QCOMPARE(element<ZImage>("albumArtImage")->pixmap().size(), QSize(20, 20));
    QCOMPARE(colourOf(element<ZImage>("albumArtImage")), Grey);
}

void TestNowPlaying::musicModeKeepsBarCover_data()
{
    QTest::addColumn<int>("artSize");
    // With 0 the album art has no size at all, so a bar cover scaled by the album art's size would
    // come out empty.
    QTest::newRow("standard layout, no album art") << 0;
    QTest::newRow("skin with album art") << 48;
}

void TestNowPlaying::musicModeKeepsBarCover()
{
    QFETCH(int, artSize);
    QVERIFY(
        writeImage(m_phone->path(Album + QStringLiteral("cover.jpg")), solidImage(16, 16, Blue)));
    play("/MMC/Music/Band/Album/01 Intro.mp3");
    makeScreen();
    QCopChannel player(QStringLiteral("EZX/Application/rockboxui.portrait"));
    // Replaces the 20 x 20 of makeScreen(), so this must come after it.
    desk.albumArtWidth = desk.albumArtHeight = artSize;
    desk.activePlayer = 2;
    desk.musicMode = 1;

    // Switching into the music controls, then two more rebuilds of the bar.
    const ZImage *slot = element<ZImage>("slotImage1");
    // slot is looked up once, before the loop: the rebuilds are expected to refill the same
    // widget, not to replace it.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        m_screen->RecargarIconos();
        QCOMPARE(slot->pixmap().size(), QSize(30, 30));
        QCOMPARE(colourOf(slot), Blue);
    }
}

void TestNowPlaying::coverShowsAsEntered_data()
{
    // Each way the track's cover is read again while the music controls show.
    using Path = std::function<void(ScreenX *)>;
    QTest::addColumn<int>("artSize");
    QTest::addColumn<Path>("path");
    // The rows carry the action itself, so one test body serves the four ways.
    const QList<std::pair<const char *, Path>> paths = {
        { "a track starts", [](ScreenX *s) { s->SBstatus("UPDATE_MUSIC", QByteArray()); } },
        { "a clock tick", [](ScreenX *s) { s->Clocktick(); } },
        { "the centre key", [](ScreenX *s) { press(s, Qt::Key_Return); } },
        { "the right arrow", [](ScreenX *s) { press(s, Qt::Key_Right); } },
    };
    // Four ways by two album art sizes give eight rows, named for instance "a clock tick, no album
    // art".
    for (const auto &[name, path] : paths) {
        QTest::addRow("%s, no album art", name) << 0 << path;
        QTest::addRow("%s, skin with album art", name) << 48 << path;
    }
}

// While the music controls show, the bar's cover keeps the pixels entering them gave it,
// whatever reads the track again: a tick five seconds on, a key, the player's message.
void TestNowPlaying::coverShowsAsEntered()
{
    QFETCH(int, artSize);
    QFETCH(std::function<void(ScreenX *)>, path);
    // A cover whose scaled pixels depend on the sizes it passes through.
    QImage cover(16, 16, QImage::Format_RGB32);
    // Red grows to the right, green downwards, and blue flips between neighbours: (0, 0) has blue
    // 0, (1, 0) has 255. Scaling by way of another size blurs this pattern differently, so a
    // detour shows in the pixels.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            cover.setPixel(x, y, qRgb(x * 16, y * 16, ((x ^ y) & 1) * 255));
    }
    QVERIFY(writeImage(m_phone->path(Album + QStringLiteral("cover.jpg")), cover));
    play("/MMC/Music/Band/Album/01 Intro.mp3");
    makeScreen();
    QCopChannel player(QStringLiteral("EZX/Application/rockboxui.portrait"));
    desk.albumArtWidth = desk.albumArtHeight = artSize;
    desk.activePlayer = 2;
    desk.musicMode = 1;
    m_screen->RecargarIconos();
    const ZImage *slot = element<ZImage>("slotImage1");
    // This image keeps the pixels of this moment, whatever the label is given afterwards.
    const QImage entered = slot->pixmap().toImage();
    QCOMPARE(entered.size(), QSize(30, 30));

    path(m_screen.get());
    // Compares the pixels exactly. colourOf() would round away the small differences this test is
    // after.
    QCOMPARE(slot->pixmap().toImage(), entered);
}

void TestNowPlaying::platformPlayerLeavesBarAlone()
{
    QVERIFY(
        writeImage(m_phone->path(Album + QStringLiteral("cover.jpg")), solidImage(16, 16, Blue)));
    play("/MMC/Music/Band/Album/01 Intro.mp3");
    makeScreen();
    // Taken before the call so that its cache key can be compared afterwards.
    const QPixmap before = element<ZImage>("slotImage1")->pixmap();
    element<ZLabel>("nowPlayingLabel")->setText(QStringLiteral("platform track"));
    desk.activePlayer = 1;
    m_screen->getTrackInfo();
    QCOMPARE(element<ZLabel>("nowPlayingLabel")->text(), "platform track");
    // Equal cache keys mean the pixmap was not replaced at all, not even by one with the same
    // pixels.
    QCOMPARE(element<ZImage>("slotImage1")->pixmap().cacheKey(), before.cacheKey());
}

void TestNowPlaying::noPlayerTurnsAlbumArtOff()
{
    QVERIFY(
        writeImage(m_phone->path(Album + QStringLiteral("cover.jpg")), solidImage(16, 16, Blue)));
    play("/MMC/Music/Band/Album/01 Intro.mp3");
    makeScreen();
    // Both values start at non-zero, so the zeros below can only come from getAlbumArt(). No
    // player channel is open in this test.
    desk.activePlayer = 1;
    desk.albumArtEnabled = 1;
    m_screen->getAlbumArt();
    QCOMPARE(desk.activePlayer, 0);
    QCOMPARE(desk.albumArtEnabled, 0);
    // The placeholder as it stands, not the cover.
    QCOMPARE(element<ZImage>("albumArtImage")->pixmap().size(), QSize(4, 4));
    QCOMPARE(colourOf(element<ZImage>("albumArtImage")), Grey);
}

void TestNowPlaying::garbageFileIsHarmless()
{
    // The bytes run 0, 138, 25 and so on. As 251 is prime, each stretch of 251 bytes holds the
    // values 0 to 250 once, zero bytes, newlines and slashes among them.
    QByteArray garbage(70000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i * 7919 % 251);
    QVERIFY(m_phone->write("/tmp/rbcurrent", garbage));
    makeScreen();
    QCopChannel player(QStringLiteral("EZX/Application/rockboxui.portrait"));
    m_screen->getTrackInfo();
    m_screen->getAlbumArt();
    // Unusable content ends in the same two fallbacks as a track without a cover.
    QCOMPARE(colourOf(element<ZImage>("slotImage1")), Green);
    QCOMPARE(colourOf(element<ZImage>("albumArtImage")), Grey);
}

void TestNowPlaying::updateScreenWithoutPlayer()
{
    makeScreen();
    QCopChannel server(QStringLiteral("EZX/Platform/Server"));
    QSignalSpy requests(&server, &QCopChannel::received);
    // Moves the image off its parking place first; otherwise the position check below could pass
    // without any move.
    m_screen->panel()->moveChild(element<ZImage>("albumArtImage"), 10, 10);
    desk.musicMode = 1;
    desk.albumArtEnabled = 1;
    m_screen->SBstatus("UPDATE_SCREEN", QByteArray());
    QCOMPARE(desk.musicMode, 0);
    // Only the music mode is dropped; the album art setting stays as it was.
    QCOMPARE(desk.albumArtEnabled, 1);
    QCOMPARE(element<ZImage>("albumArtImage")->pos(), Parked);
    // The requests travel over the bus, so they arrive only while the event loop runs.
    // QTRY_COMPARE runs it until both are in.
    QTRY_COMPARE(requests.count(), 2);
    QStringList names;
    for (const QList<QVariant> &request : requests) {
        QCOMPARE(request.at(0).toByteArray(), "killall(QString)");
        QDataStream in(request.at(1).toByteArray());
        names << Qt2::readString(in);
    }
    QCOMPARE(names, QStringList({ "rockboxui.portrait", "rockboxui.landscape" }));
}

void TestNowPlaying::updateMusic_data()
{
    QTest::addColumn<QString>("walltype");
    QTest::addColumn<QByteArray>("albumArt");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("enabled");
    QTest::newRow("skin with album art") << "Wallclock" << QByteArray("Yes") << QPoint(50, 60) << 1;
    QTest::newRow("skin without album art") << "Wallclock" << QByteArray("No") << Parked << 0;
    // The skin file says Yes here as well, so this row shows that Walltype decides before the
    // skin's own setting.
    QTest::newRow("no skin") << "Default" << QByteArray("Yes") << Parked << 0;
}

void TestNowPlaying::updateMusic()
{
    QFETCH(QString, walltype);
    QFETCH(QByteArray, albumArt);
    QFETCH(QPoint, place);
    QFETCH(int, enabled);
    QVERIFY(writeAppFile(QStringLiteral("screen/09/settings.cfg"),
        "[SCREEN]\nAlbumArt = " + albumArt
            + "\n[ALBUMART]\nLeft = 50\nTop = 60\nWidth = 24\nHeight = 12\n"));
    QVERIFY(
        writeImage(m_phone->path(Album + QStringLiteral("cover.jpg")), solidImage(16, 16, Blue)));
    play("/MMC/Music/Band/Album/01 Intro.mp3");
    makeScreen();
    // Written after the screen was built, so the skin has to be picked up when the message is
    // handled, not at start-up.
    m_phone->config("AM", "Walltype", walltype);
    m_phone->config("AM", "WallclockSelected", "09");
    QCopChannel player(QStringLiteral("EZX/Application/rockboxui.portrait"));
    m_screen->panel()->moveChild(element<ZImage>("albumArtImage"), 10, 10);
    desk.albumArtEnabled = 0;
    desk.musicMode = 1;

    // The length is given because the data holds a zero byte, where a plain C string would end.
    // The message must work whatever its data is.
    m_screen->SBstatus("UPDATE_MUSIC", QByteArray("\xff\x00garbage", 9));
    QCOMPARE(element<ZImage>("albumArtImage")->pos(), place);
    QCOMPARE(desk.albumArtEnabled, enabled);
    if (enabled) {
        QCOMPARE(desk.selectedSkin, "09");
        // 24 x 12 comes from the skin's settings and replaces the 20 x 20 of makeScreen().
        QCOMPARE(element<ZImage>("albumArtImage")->pixmap().size(), QSize(24, 12));
        QCOMPARE(colourOf(element<ZImage>("albumArtImage")), Blue);
    }
    // The music controls follow the track either way.
    QCOMPARE(element<ZLabel>("nowPlayingLabel")->text(), "01 Intro");
    QCOMPARE(colourOf(element<ZImage>("slotImage1")), Blue);
}

void TestNowPlaying::otherMessagesIgnored()
{
    play("/MMC/Music/Band/Album/01 Intro.mp3");
    makeScreen();
    m_screen->panel()->moveChild(element<ZImage>("albumArtImage"), 10, 10);
    element<ZLabel>("nowPlayingLabel")->setText(QStringLiteral("kept"));
    desk.musicMode = 1;
    // Wrong case, a trailing space, added brackets, nothing and non-text bytes: the name has to
    // match exactly to have an effect.
    for (const QByteArray &msg : { QByteArray("update_music"), QByteArray("UPDATE_MUSIC "),
             QByteArray("UPDATE_SCREEN()"), QByteArray(), QByteArray("\xff\xfe") })
        m_screen->SBstatus(msg, QByteArray(1000, '\xff'));
    // Handling either message would show here: UPDATE_SCREEN clears the music mode, and
    // UPDATE_MUSIC moves the image or changes the label.
    QCOMPARE(desk.musicMode, 1);
    QCOMPARE(element<ZImage>("albumArtImage")->pos(), QPoint(10, 10));
    QCOMPARE(element<ZLabel>("nowPlayingLabel")->text(), "kept");
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
DESKTOP_TEST_MAIN(TestNowPlaying)
#include "tst_nowplaying.moc"
