// The wallpaper: the changer's folder rules and the background the desktop composes, checked by
// the colours at known places of the picture handed to the platform.

#include "desktopfixture.h"
#include "desktopstate.h"
#include "globals.h"
#include "phoneclock.h"
#include "screenx.h"
#include "wallpaperchanger.h"
#include "zimage.h"
#include "zsoftkey.h"

#include <QMovie>
#include <QPainter>

#include <sys/time.h>

#include <ctime>

using namespace DesktopFixture;

namespace {

// Each picture is filled with one plain colour of its own, so a single pixel tells which layer
// ended up on top at that place. A new test picture needs a colour that no other layer of the same
// test uses.
const QColor Red(255, 0, 0); // theme wallpaper
const QColor Green(0, 255, 0); // changer image, skin picture
const QColor Yellow(255, 255, 0); // second changer image, clock face
const QColor Blue(0, 0, 255); // standard bar bases
const QColor Magenta(255, 0, 255); // a skin's own base
const QColor Cyan(0, 255, 255); // notes icon

// A 1 x 1 red GIF, since Qt writes no GIF files.
const QByteArray RedGif = QByteArray::fromHex("474946383961010001008000"
                                              "00ff0000000000"
                                              "21f90400000000002c"
                                              "00000000010001000002024401003b");

// Takes screen coordinates, so a place below the header needs hdrH() added to its y. A point
// outside the picture gives an invalid QColor, which matches none of the expected colours and so
// fails the comparison.
QColor pixelAt(const QPixmap &pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

} // namespace

// Each test writes its settings and pictures into a simulated phone, builds a ScreenX on it,
// triggers a refresh and reads pixels of getScreenFSBA(). Settings go in before makeScreen();
// changes to the global desk go in after it, because makeScreen() overwrites the layout fields,
// and before the refresh that is to use them.
class TestWallpaper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every data row, not only once per test function, so no row sees the
    // settings of the row before.
    void init();
    void cleanup();

    void imageNames_data();
    void imageNames();
    void changerList();
    void changerListsAChangedFolderOnly();
    void nextImage_data();
    void nextImage();
    void interval_data();
    void interval();

    void kinds_data();
    void kinds();
    void barBase_data();
    void barBase();
    void wallclockBase_data();
    void wallclockBase();
    void faceAndNotes_data();
    void faceAndNotes();
    void animation();
    void missingAnimation();

    void changerAdvances();
    void changerEmptyFolder();
    void changerStops_data();
    void changerStops();
    void intervalCheck_data();
    void intervalCheck();
    void changerAfterClockSetBack_data();
    void changerAfterClockSetBack();
    void themeChangeAtNextRefresh_data();
    void themeChangeAtNextRefresh();

private:
    // A screen with the layout state a test sets afterwards.
    std::unique_ptr<ScreenX> makeScreen();
    // The layout counts y from below the header while the composed picture starts at the top of
    // the screen; this is the offset between the two. It needs m_screen to be set.
    int hdrH() const { return m_screen->headerSize().height(); }
    int skH() const { return m_screen->softKeyBar()->height(); }

    // Declared before m_screen so that it is destroyed after it: the screen must not outlive the
    // phone whose files it reads.
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

void TestWallpaper::init()
{
    // The phone comes first, since all paths below are resolved through it. write() takes a path
    // as the phone knows it, while writeImage() needs the real one that path() returns.
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /theme\n");
    m_phone->write("/theme/theme.ini", "[THEME]\nWallpaper = wall.png\n");
    QVERIFY(writeImage(m_phone->path("/theme/wall.png"), solidImage(240, 320, Red)));
    // The face is wider than it is high, so swapped sides would show up in the corner checks of
    // faceAndNotes().
    QVERIFY(writeImage(m_phone->path("/theme/analog_clock_face.png"), solidImage(50, 40, Yellow)));
    // Half as wide and high as the icon appears on the screen; faceAndNotes() expects it enlarged
    // to 20 x 20.
    QVERIFY(writeImage(m_phone->path("/theme/notepad_std.png"), solidImage(10, 10, Cyan)));

    QVERIFY(writeAppImage("null.png", solidImage(1, 1, Qt::transparent)));
    for (const char *pos : { "up", "down", "left", "right" })
        QVERIFY(writeAppImage(
            QStringLiteral("base/%1.png").arg(QLatin1String(pos)), solidImage(240, 40, Blue)));
    // Skins are written to the program directory by several tests; one left behind could otherwise
    // be picked up by a later row.
    QDir(appDirectory() + "screen").removeRecursively();

    // desk is global and outlives each ScreenX, so it is put back to its defaults here.
    desk = DesktopState();
    desk.barPosition = "Up";
}

void TestWallpaper::cleanup()
{
    // Reverse order of creation: the screen is gone before the phone's files are.
    m_screen.reset();
    m_phone.reset();
}

std::unique_ptr<ScreenX> TestWallpaper::makeScreen()
{
    // The screen is built first and the fields are set afterwards, so that nothing the constructor
    // does to desk can change the values the tests count on.
    auto screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    // The layout state the wallpaper reads; each test changes what it needs.
    desk.barPosition = "Up";
    // A bar base is drawn 10 pixels above its top value, so 10 puts it directly below the header:
    // with the 40-pixel picture from init() it covers y 0 to 39 there.
    desk.barTop = 10;
    desk.iconTop[0] = 10;
    desk.barHidden = 0;
    desk.showAnalog = 0;
    desk.notesEnabled = "No";
    return screen;
}

// The rows fix the rule that the text after the last dot decides, in either case. Without a dot
// the whole name is taken as the suffix, which is why plain "PNG" passes, and a trailing dot
// leaves no suffix at all.
void TestWallpaper::imageNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("image");
    QTest::newRow("upper-case suffix") << "b.PNG" << true;
    QTest::newRow("jpg") << "a.jpg" << true;
    QTest::newRow("gif") << "x.gif" << true;
    QTest::newRow("bmp") << "x.Bmp" << true;
    QTest::newRow("jpeg is not taken") << "a.jpeg" << false;
    QTest::newRow("text") << "c.txt" << false;
    QTest::newRow("last suffix counts") << "a.png.txt" << false;
    QTest::newRow("two suffixes") << "archive.tar.gif" << true;
    QTest::newRow("no dot: the whole name") << "PNG" << true;
    QTest::newRow("no dot, other name") << "readme" << false;
    QTest::newRow("trailing dot") << "a." << false;
}

void TestWallpaper::imageNames()
{
    QFETCH(QString, name);
    QFETCH(bool, image);
    QCOMPARE(WallpaperChanger::isImageName(name), image);
}

void TestWallpaper::changerList()
{
    // The files hold only an "x", so the list can depend on nothing but their names.
    for (const char *name : { "b.PNG", "a.jpg", "c.txt", ".hidden.gif" })
        QVERIFY(m_phone->write(QStringLiteral("/mmc/pics/%1").arg(QLatin1String(name)), "x"));
    // A folder with a picture's name: it must be missing from the list below, and it serves
    // afterwards as a folder without images.
    QVERIFY(QDir().mkpath(m_phone->path("/mmc/pics/sub.png")));

    QStringList images;
    QVERIFY(WallpaperChanger::scanFolder("/mmc/pics", &images));
    // Hidden files are listed too, entries are full phone paths, and the spelling of the suffix is
    // kept.
    QCOMPARE(
        images, QStringList({ "/mmc/pics/.hidden.gif", "/mmc/pics/a.jpg", "/mmc/pics/b.PNG" }));

    // images still holds three names from the first scan. An empty folder counts as a successful
    // scan and must clear them, whereas a missing folder or a plain file makes the scan fail.
    QVERIFY(WallpaperChanger::scanFolder("/mmc/pics/sub.png", &images));
    QVERIFY(images.isEmpty());
    QVERIFY(!WallpaperChanger::scanFolder("/mmc/none", &images));
    QVERIFY(!WallpaperChanger::scanFolder("/mmc/pics/a.jpg", &images));
}

// Each step asks for the list; the folder is read again only when its time stamp moved. A
// picture slipped in under the old stamp shows that no step read it meanwhile.
void TestWallpaper::changerListsAChangedFolderOnly()
{
    QVERIFY(m_phone->write("/mmc/many/a.jpg", "x"));
    const QByteArray folder = QFile::encodeName(m_phone->path("/mmc/many"));
    // Sets the access and modification times to whole seconds in the past. Adding a file moves the
    // folder's modification time to now, so this is called after a write to make the change look
    // old or unseen.
    const auto stampFolder = [&folder](time_t secondsAgo) {
        const timeval when[2]
            = { { time(nullptr) - secondsAgo, 0 }, { time(nullptr) - secondsAgo, 0 } };
        return ::utimes(folder.constData(), when) == 0;
    };
    // The stamp has to be well in the past before the first scan, because a freshly changed folder
    // is read again on every call.
    QVERIFY(stampFolder(60));

    WallpaperChanger::FolderListing listing;
    QStringList images;
    QVERIFY(listing.scan("/mmc/many", &images));
    QCOMPARE(images, QStringList { "/mmc/many/a.jpg" });
    QVERIFY(m_phone->write("/mmc/many/b.jpg", "x"));
    // Back to the old stamp, so b.jpg is in the folder but nothing shows it. The scan that follows
    // must still return a.jpg alone, which proves that it used the remembered list.
    QVERIFY(stampFolder(60));
    QVERIFY(listing.scan("/mmc/many", &images));
    QCOMPARE(images, QStringList { "/mmc/many/a.jpg" });

    // A different stamp, though still an old one, is enough to have the folder read again; now
    // b.jpg appears.
    QVERIFY(stampFolder(30));
    QVERIFY(listing.scan("/mmc/many", &images));
    QCOMPARE(images, QStringList({ "/mmc/many/a.jpg", "/mmc/many/b.jpg" }));
    // A folder changed just now is read every time: its stamp may not yet show a change.
    QVERIFY(m_phone->write("/mmc/many/c.jpg", "x"));
    // This time the stamp is left at the moment of the write, so the listing must read the folder
    // and find all three files.
    QVERIFY(listing.scan("/mmc/many", &images));
    QCOMPARE(images.size(), 3);
    QVERIFY(!listing.scan("/mmc/gone", &images));
}

// The step goes to the entry after the current one and wraps around at the end. A current image
// that is not in the list starts again at the first entry, and an empty list gives an empty name.
void TestWallpaper::nextImage_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    const QStringList three = { "/f/a.jpg", "/f/b.PNG", "/f/c.gif" };
    QTest::newRow("after the first") << three << "/f/a.jpg"
                                     << "/f/b.PNG";
    QTest::newRow("after the last comes the first") << three << "/f/c.gif"
                                                    << "/f/a.jpg";
    QTest::newRow("current not in the list") << three << "No"
                                             << "/f/a.jpg";
    // Case matters here: "/f/b.png" is not "/f/b.PNG", so the step starts over at a.jpg instead of
    // going on to c.gif.
    QTest::newRow("compared exactly") << three << "/f/b.png"
                                      << "/f/a.jpg";
    QTest::newRow("one entry") << QStringList { "/f/a.jpg" } << "/f/a.jpg"
                               << "/f/a.jpg";
    QTest::newRow("empty list") << QStringList() << "/f/a.jpg"
                                << "";
}

void TestWallpaper::nextImage()
{
    QFETCH(QStringList, images);
    QFETCH(QString, current);
    QFETCH(QString, next);
    QCOMPARE(WallpaperChanger::nextImage(images, current), next);
}

// Five minutes are 300 seconds, and the limit itself already counts as due: 299 is too early, 300
// is not. A negative elapsed time is never due here, whatever its size would be without the sign.
void TestWallpaper::interval_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("due");
    QTest::newRow("one second short") << 299 << 5 << false;
    QTest::newRow("exactly the interval") << 300 << 5 << true;
    QTest::newRow("later tick") << 304 << 5 << true;
    QTest::newRow("long interval") << 300 * 60 - 1 << 300 << false;
    QTest::newRow("clock set back") << -600 << 5 << false;
}

void TestWallpaper::interval()
{
    QFETCH(int, seconds);
    QFETCH(int, minutes);
    QFETCH(bool, due);
    // Two minutes before midnight, so the rows cross into the next day: 299 seconds later it is
    // 00:02:59 on 2 March. A comparison of the times of day alone would go wrong.
    const QDateTime last(QDate(2024, 3, 1), QTime(23, 58, 0));
    QCOMPARE(WallpaperChanger::intervalDue(last, last.addSecs(seconds), minutes), due);
}

void TestWallpaper::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<QColor>("shown");
    const QColor none(0, 0, 0, 0);
    QTest::newRow("absent kind is Default") << QString() << QString() << Red;
    QTest::newRow("Default") << "Default" << QString() << Red;
    QTest::newRow("changer image") << "Wallchanger"
                                   << "/mmc/pics/g.png" << Green;
    QTest::newRow("changer without image: theme") << "Wallchanger"
                                                  << "" << Red;
    // A configured image that cannot be read leaves the background transparent; the theme
    // wallpaper does not step in for it.
    QTest::newRow("changer image unreadable") << "Wallchanger"
                                              << "/mmc/pics/gone.png" << none;
    QTest::newRow("other kind: no picture") << "Photo" << QString() << none;
}

// The bar base stays in the layout whatever the kind; elsewhere the wallpaper shows.
void TestWallpaper::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, wall);
    QFETCH(QColor, shown);
    // A null string in a row means that the entry is not written at all, which is how the row for
    // the absent kind gets a configuration without Walltype.
    if (!kind.isNull())
        m_phone->config("AM", "Walltype", kind);
    if (!wall.isNull())
        m_phone->config("AM", "Wall", wall);
    QVERIFY(writeImage(m_phone->path("/mmc/pics/g.png"), solidImage(240, 320, Green)));
    m_screen = makeScreen();
    m_screen->Recargar();

    const QPixmap fsba = m_screen->getScreenFSBA();
    QCOMPARE(fsba.size(), QSize(240, 320));
    // With a 24-pixel header the base ends at y 63, so y 200 is well clear of it and shows the
    // wallpaper alone.
    QCOMPARE(pixelAt(fsba, 120, 200), shown);
    QCOMPARE(pixelAt(fsba, 120, hdrH() + 5), Blue);
}

// The base is looked for in one point and ruled out in another. (-1, -1) for inBase means that no
// base is expected, and only the outside point is checked.
void TestWallpaper::barBase_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QPoint>("inBase"); // screen point; y below the header
    QTest::addColumn<QPoint>("outside");
    QTest::newRow("Up") << "Up" << 0 << QPoint(120, 5) << QPoint(120, 40);
    QTest::newRow("Up, bar out of view") << "Up" << 1 << QPoint(-1, -1) << QPoint(120, 5);
    QTest::newRow("Down") << "Down" << 0 << QPoint(120, 205) << QPoint(120, 5);
    QTest::newRow("Left, scaled down the side") << "Left" << 0 << QPoint(30, 200) << QPoint(70, 5);
    QTest::newRow("Right") << "Right" << 0 << QPoint(200, 200) << QPoint(170, 5);
    QTest::newRow("Right, bar out of view") << "Right" << 1 << QPoint(-1, -1) << QPoint(200, 200);
    QTest::newRow("other position: no base") << "Middle" << 0 << QPoint(-1, -1) << QPoint(120, 5);
}

void TestWallpaper::barBase()
{
    QFETCH(QString, position);
    QFETCH(int, hidden);
    QFETCH(QPoint, inBase);
    QFETCH(QPoint, outside);
    m_screen = makeScreen();
    desk.barPosition = position;
    desk.barHidden = hidden;
    // The base hangs on iconTop[0]: 210 puts its upper edge at 200 below the header, so the Down
    // row finds blue at 205 and red at 5.
    desk.iconTop[0] = position == "Down" ? 210 : 10;
    m_screen->Recargar();

    const QPixmap fsba = m_screen->getScreenFSBA();
    if (inBase.x() >= 0)
        QCOMPARE(pixelAt(fsba, inBase.x(), hdrH() + inBase.y()), Blue);
    QCOMPARE(pixelAt(fsba, outside.x(), hdrH() + outside.y()), Red);
    // The side bases reach down to the soft keys.
    if (hidden == 0 && (position == "Left" || position == "Right")) {
        const int x = position == "Left" ? 30 : 210;
        // The last row above the soft keys is still base, the next one is wallpaper again. With a
        // 30-pixel bar these are y 289 and y 290.
        QCOMPARE(pixelAt(fsba, x, 320 - skH() - 1), Blue);
        QCOMPARE(pixelAt(fsba, x, 320 - skH()), Red);
    }
}

// The rows differ only in the skin's settings, which are appended to its [SCREEN] group and so
// need no group line of their own.
void TestWallpaper::wallclockBase_data()
{
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<QColor>("atBase"); // the colour at the bar base's place
    QTest::newRow("no base, clock or notes: the skin is the background")
        << QByteArray("ShowBase = No\nOwnBase = Yes\n") << Green;
    QTest::newRow("standard base over the skin") << QByteArray() << Blue;
    QTest::newRow("own base") << QByteArray("OwnBase = Yes\n") << Magenta;
}

void TestWallpaper::wallclockBase()
{
    QFETCH(QByteArray, skin);
    QFETCH(QColor, atBase);
    m_phone->config("AM", "Walltype", "Wallclock");
    m_phone->config("AM", "WallclockSelected", "07");
    QVERIFY(writeAppFile("screen/07/settings.cfg", "[SCREEN]\nWallpaper = skin.png\n" + skin));
    // The skin covers the upper half; the theme wallpaper shows below it.
    QImage skinPicture = solidImage(240, 320, Qt::transparent);
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the image is saved.
    QPainter(&skinPicture).fillRect(0, 0, 240, 160, Green);
    QVERIFY(writeAppImage("screen/07/skin.png", skinPicture));
    QVERIFY(writeAppImage("screen/07/base.png", solidImage(240, 30, Magenta)));
    QVERIFY(writeSkinPictures("07"));
    m_screen = makeScreen();
    // The two tops are 30 apart so that the bases cannot be confused: the own base, 30 high,
    // starts at y 54 on the screen, and the standard one at y 84.
    desk.barTop = 40; // the own base follows barTop, the standard one iconTop1
    desk.iconTop[0] = 70;
    m_screen->Recargar();

    const QPixmap fsba = m_screen->getScreenFSBA();
    QCOMPARE(desk.selectedSkin, QString("07"));
    // Five pixels into the base expected: 24 + 40 - 10 + 5 = 59 for the skin's own, 24 + 70 - 10 +
    // 5 = 89 otherwise. Both lie in the skin's upper half, so without a base the place is green.
    const int baseY = hdrH() + (atBase == Magenta ? desk.barTop : desk.iconTop[0]) - 10 + 5;
    QCOMPARE(pixelAt(fsba, 120, baseY), atBase);
    // This point is behind the header: the skin picture starts at the top of the screen, not below
    // the header.
    QCOMPARE(pixelAt(fsba, 120, 10), Green);
    QCOMPARE(pixelAt(fsba, 120, 250), Red);
}

// The face keeps 6 pixels from the side, 240 - 50 - 6 = 184, and its lowest place is 24 + 220 =
// 244 on the screen. Notes move it 24 pixels away from their edge: up to 220 with the bar up, down
// from 30 to 54 with the bar down. With the bar at a side the notes do not move it.
void TestWallpaper::faceAndNotes_data()
{
    // Screen coordinates for a 24-pixel header, a 30-pixel soft-key bar and a 50 x 40 face,
    // whose lowest place is Y = 314 - 30 - 24 - 40 = 220 below the header.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QPoint>("face");
    QTest::addColumn<QPoint>("icon"); // (-1, -1): no notes icon
    const QPoint none(-1, -1);
    QTest::newRow("Up") << "Up"
                        << "No" << QPoint(184, 244) << none;
    QTest::newRow("Up with notes") << "Up"
                                   << "Yes" << QPoint(184, 220) << QPoint(6, 262);
    QTest::newRow("Down") << "Down"
                          << "No" << QPoint(184, 30) << none;
    QTest::newRow("Down with notes") << "Down"
                                     << "Yes" << QPoint(184, 54) << QPoint(6, 30);
    QTest::newRow("Left with notes") << "Left"
                                     << "Yes" << QPoint(184, 244) << QPoint(216, 30);
    QTest::newRow("Right with notes") << "Right"
                                      << "Yes" << QPoint(6, 244) << QPoint(6, 30);
}

// The face sits in a corner away from the bar; the notes icon beside the notes.
void TestWallpaper::faceAndNotes()
{
    QFETCH(QString, position);
    QFETCH(QString, notes);
    QFETCH(QPoint, face);
    QFETCH(QPoint, icon);
    m_screen = makeScreen();
    // The expected points are fixed numbers worked out for these two heights. If either changes,
    // the test stops here instead of failing on colours.
    QCOMPARE(hdrH(), 24);
    QCOMPARE(skH(), 30);
    desk.barPosition = position;
    // Without the bar its blue base is not drawn, so everything around the face and the icon is
    // plain red.
    desk.barHidden = 1;
    desk.showAnalog = 1;
    desk.notesEnabled = notes;
    m_screen->Recargar();

    const QPixmap fsba = m_screen->getScreenFSBA();
    QCOMPARE(pixelAt(fsba, face.x(), face.y()), Yellow);
    // The opposite corner of the 50 x 40 face; the two checks after it look one pixel past its
    // right and lower edges, so both place and size are fixed.
    QCOMPARE(pixelAt(fsba, face.x() + 49, face.y() + 39), Yellow);
    QCOMPARE(pixelAt(fsba, face.x() + 50, face.y() + 39), Red);
    QCOMPARE(pixelAt(fsba, face.x(), face.y() + 40), Red);

    if (icon == QPoint(-1, -1)) {
        // The middles of the icon's places in the Up and Down rows, (6, 262) and (6, 30) plus 10
        // each way. Neither may hold an icon when notes are off.
        for (const QPoint place : { QPoint(16, 272), QPoint(16, 40) })
            QCOMPARE(pixelAt(fsba, place.x(), place.y()), Red);
        return;
    }
    QCOMPARE(pixelAt(fsba, icon.x(), icon.y()), Cyan);
    QCOMPARE(pixelAt(fsba, icon.x() + 19, icon.y() + 19), Cyan);
    QCOMPARE(pixelAt(fsba, icon.x() + 20, icon.y() + 10), Red);
}

void TestWallpaper::animation()
{
    QVERIFY(m_phone->write("/mmc/anim.gif", RedGif));
    m_phone->config("AM", "Walltype", "Animate");
    m_phone->config("AM", "AnimationImage", "/mmc/anim.gif");
    m_screen = makeScreen();
    desk.barHidden = 1;
    m_screen->Recargar();

    auto *background = m_screen->findChild<ZImage *>("backgroundImage");
    QVERIFY(background);
    // The image's parent begins below the header, so a negative y lifts it to the top of the
    // screen.
    QCOMPARE(background->pos(), QPoint(0, -hdrH()));
    QVERIFY(background->movie());
    // The size is waited for with the event loop running, since the movie may deliver its first
    // frame only then. The widget takes the frame's own size and is not stretched.
    QTRY_COMPARE(background->size(), QSize(1, 1));
    QCOMPARE(background->pixmap().toImage().pixelColor(0, 0), Red);
    // The first frame is also the still picture, fitted to the screen.
    QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 200, 300), Red);

    // Another kind stops the movie and parks the image.
    m_phone->config("AM", "Walltype", "Default");
    m_screen->Recargar();
    // One pixel past the screen's 320 in both directions, so the parked image cannot be seen.
    QCOMPARE(background->pos(), QPoint(321, 321));
    QVERIFY(background->pixmap().isNull());
}

// A missing file leaves the image in the place of a playing animation but with no picture and no
// size. The composed background is transparent rather than the theme's, and the bar base is still
// drawn.
void TestWallpaper::missingAnimation()
{
    m_phone->config("AM", "Walltype", "Animate");
    m_phone->config("AM", "AnimationImage", "/mmc/none.gif");
    m_screen = makeScreen();
    m_screen->Recargar();

    auto *background = m_screen->findChild<ZImage *>("backgroundImage");
    QVERIFY(background);
    QCOMPARE(background->pos(), QPoint(0, -hdrH()));
    QVERIFY(background->pixmap().isNull());
    QCOMPARE(background->size(), QSize(0, 0));
    const QPixmap fsba = m_screen->getScreenFSBA();
    QCOMPARE(pixelAt(fsba, 120, 200).alpha(), 0);
    QCOMPARE(pixelAt(fsba, 120, hdrH() + 5), Blue);
}

void TestWallpaper::changerAdvances()
{
    QVERIFY(writeImage(m_phone->path("/mmc/pics/a.png"), solidImage(240, 320, Green)));
    // The capital B tests the order of the list: sorted by character code it would come before
    // a.png, but it is expected after it.
    QVERIFY(writeImage(m_phone->path("/mmc/pics/B.png"), solidImage(240, 320, Yellow)));
    m_phone->config("AM", "Walltype", "Wallchanger");
    m_phone->config("AM", "Wallpath", "/mmc/pics");
    m_phone->config("AM", "Wall", "/mmc/pics/a.png");
    // Differs from the 10 that makeScreen() sets, so finding 12 afterwards shows that the step
    // reads the layout from the configuration again.
    m_phone->config("AM", "Top", "12");
    m_screen = makeScreen();
    desk.barHidden = 1;

    m_screen->Walltimertick();
    const ZConfig config(m_phone->path("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"));
    QCOMPARE(config.readEntry("AM", "Wall"), QString("/mmc/pics/B.png"));
    QCOMPARE(desk.wallpaperList, QStringList({ "/mmc/pics/a.png", "/mmc/pics/B.png" }));
    QCOMPARE(desk.barTop, 12);
    QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 120, 160), Yellow);

    // The second step starts from B.png, the last entry, and wraps to a.png. The configuration is
    // opened anew below to read what this step saved.
    m_screen->Walltimertick();
    QCOMPARE(ZConfig(config.path()).readEntry("AM", "Wall"), QString("/mmc/pics/a.png"));
    QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 120, 160), Green);
}

void TestWallpaper::changerEmptyFolder()
{
    QVERIFY(m_phone->write("/mmc/pics/notes.txt", "x"));
    m_phone->config("AM", "Walltype", "Wallchanger");
    m_phone->config("AM", "Wallpath", "/mmc/pics");
    m_phone->config("AM", "Wall", "/mmc/old.png");
    m_screen = makeScreen();
    desk.barHidden = 1;

    m_screen->Walltimertick();
    const ZConfig config(m_phone->path("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"));
    // The default "unset" tells an entry that was emptied from one that is not there: the step
    // must have written AM/Wall as empty.
    QCOMPARE(config.readEntry("AM", "Wall", "unset"), QString());
    QVERIFY(desk.wallpaperList.isEmpty());
    // With no changer image left, the theme wallpaper is shown. This is what sets an empty folder
    // apart from the cases in changerStops(), where the old picture stays.
    QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 120, 160), Red);
}

void TestWallpaper::changerStops_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Wallpath No") << "No";
    QTest::newRow("missing folder") << "/mmc/none";
    QTest::newRow("a file, not a folder") << "/mmc/pics/a.png";
}

// The changer leaves AM/Wall and the picture alone when it has no folder to scan.
void TestWallpaper::changerStops()
{
    QFETCH(QString, path);
    QVERIFY(writeImage(m_phone->path("/mmc/pics/a.png"), solidImage(240, 320, Green)));
    QVERIFY(writeImage(m_phone->path("/mmc/keep.png"), solidImage(240, 320, Yellow)));
    m_phone->config("AM", "Walltype", "Wallchanger");
    m_phone->config("AM", "Wallpath", path);
    m_phone->config("AM", "Wall", "/mmc/keep.png");
    m_screen = makeScreen();
    desk.barHidden = 1;
    // Composes the yellow picture before the step, so the check at the end can tell whether the
    // step touched it.
    m_screen->Recargar();
    // A marker no scan could produce; it survives only if the step gives up before it replaces the
    // list.
    desk.wallpaperList = QStringList { "stale" };

    m_screen->Walltimertick();
    const ZConfig config(m_phone->path("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"));
    QCOMPARE(config.readEntry("AM", "Wall"), QString("/mmc/keep.png"));
    QCOMPARE(desk.wallpaperList, QStringList { "stale" });
    QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 120, 160), Yellow);
}

// The interval is 3 minutes, so 179 seconds are too few and 180 enough. A skin can switch the
// changer on although the kind is Wallclock; where changerOn is 0, even 200 seconds cause no step.
void TestWallpaper::intervalCheck_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<int>("elapsed"); // seconds since the last change
    QTest::addColumn<int>("changerOn");
    QTest::addColumn<bool>("advances");
    QTest::newRow("changer, interval not over")
        << "Wallchanger" << QByteArray() << 179 << 1 << false;
    QTest::newRow("changer, interval over") << "Wallchanger" << QByteArray() << 180 << 1 << true;
    QTest::newRow("skin over the changer")
        << "Wallclock" << QByteArray("Wallchanger = Yes\n") << 200 << 1 << true;
    QTest::newRow("skin without the changer") << "Wallclock" << QByteArray() << 200 << 0 << false;
    QTest::newRow("theme wallpaper") << "Default" << QByteArray() << 200 << 0 << false;
}

// Every clock refresh checks the interval; the changer steps once it has run out.
void TestWallpaper::intervalCheck()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, skin);
    QFETCH(int, elapsed);
    QFETCH(int, changerOn);
    QFETCH(bool, advances);
    QVERIFY(writeImage(m_phone->path("/mmc/pics/a.png"), solidImage(240, 320, Green)));
    QVERIFY(writeImage(m_phone->path("/mmc/pics/b.png"), solidImage(240, 320, Yellow)));
    // Written for every row but used only by the Wallclock ones. They leave WallclockSelected out,
    // so they also rely on skin 01 being taken when nothing is selected.
    QVERIFY(writeAppFile("screen/01/settings.cfg", "[SCREEN]\n" + skin));
    QVERIFY(writeSkinPictures("01"));
    m_phone->config("AM", "Walltype", kind);
    m_phone->config("AM", "Wallpath", "/mmc/pics");
    m_phone->config("AM", "Wall", "/mmc/pics/a.png");
    m_phone->config("AM", "Wallinterval", "3");
    const QDateTime now(QDate(2024, 3, 1), QTime(12, 0, 0));
    // Frozen, so that the time the changer records on a step can be compared with now exactly.
    QVERIFY(Ezx::PhoneClock::set(now, Ezx::PhoneClock::Mode::Frozen));
    m_screen = makeScreen();
    desk.lastWallpaperChange = now.addSecs(-elapsed);

    m_screen->ShowClock();
    const ZConfig config(m_phone->path("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"));
    QCOMPARE(
        config.readEntry("AM", "Wall"), QString(advances ? "/mmc/pics/b.png" : "/mmc/pics/a.png"));
    // A step records the current time as the start of the next interval; a refresh without a step
    // must leave the old start alone.
    QCOMPARE(desk.lastWallpaperChange, advances ? now : now.addSecs(-elapsed));
    QCOMPARE(desk.wallChangerOn, changerOn);
}

void TestWallpaper::changerAfterClockSetBack_data()
{
    QTest::addColumn<int>("back"); // seconds the clock is set back just after a change
    QTest::newRow("one hour") << 3600;
    QTest::newRow("one day") << 86400;
}

// A clock set back (by the user, or the network's time) starts the interval again from the new
// time: the changer steps at its interval, not once the clock has caught up with the last change.
void TestWallpaper::changerAfterClockSetBack()
{
    QFETCH(int, back);
    QVERIFY(writeImage(m_phone->path("/mmc/pics/a.png"), solidImage(240, 320, Green)));
    QVERIFY(writeImage(m_phone->path("/mmc/pics/b.png"), solidImage(240, 320, Yellow)));
    m_phone->config("AM", "Walltype", "Wallchanger");
    m_phone->config("AM", "Wallpath", "/mmc/pics");
    m_phone->config("AM", "Wall", "/mmc/pics/a.png");
    m_phone->config("AM", "Wallinterval", "3");
    const QDateTime changed(QDate(2024, 3, 1), QTime(12, 0, 0));
    QVERIFY(Ezx::PhoneClock::set(changed, Ezx::PhoneClock::Mode::Frozen));
    m_screen = makeScreen();
    desk.lastWallpaperChange = changed;
    // Moves the clock, runs one refresh and returns the image then configured. QVERIFY cannot be
    // used in a lambda that returns a value, so a clock that cannot be set comes back as a text
    // that fails the caller's comparison.
    const auto wallAt = [this](const QDateTime &when) {
        if (!Ezx::PhoneClock::set(when, Ezx::PhoneClock::Mode::Frozen))
            return QStringLiteral("clock not set");
        m_screen->ShowClock();
        return ZConfig(m_phone->path("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"))
            .readEntry("AM", "Wall");
    };
    const QDateTime setBack = changed.addSecs(-back);
    // This refresh is needed: it is where the changer sees a last change in the future and
    // restarts the interval. For one hour back that is 11:00:00, so nothing happens at 11:02:59,
    // b.png comes at 11:03:00 and a.png again at 11:06:00.
    QCOMPARE(wallAt(setBack), QStringLiteral("/mmc/pics/a.png"));
    QCOMPARE(wallAt(setBack.addSecs(179)), QStringLiteral("/mmc/pics/a.png"));
    QCOMPARE(wallAt(setBack.addSecs(180)), QStringLiteral("/mmc/pics/b.png"));
    QCOMPARE(wallAt(setBack.addSecs(360)), QStringLiteral("/mmc/pics/a.png"));
}

void TestWallpaper::themeChangeAtNextRefresh_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("skin");
    QTest::newRow("theme wallpaper") << "Default" << QByteArray();
    // The skin picture covers the upper half; the theme's wallpaper shows below it.
    QTest::newRow("skin over the theme wallpaper")
        << "Wallclock" << QByteArray("[SCREEN]\nWallpaper = half.png\nShowBase = No\n");
}

void TestWallpaper::themeChangeAtNextRefresh()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, skin);
    m_phone->config("AM", "Walltype", kind);
    if (!skin.isEmpty()) {
        QVERIFY(writeAppFile("screen/t1/settings.cfg", skin));
        QImage half = solidImage(240, 320, Qt::transparent);
        // Cyan, because green is the new theme's wallpaper here and the two must be told apart.
        QPainter(&half).fillRect(0, 0, 240, 160, Cyan);
        QVERIFY(writeAppImage("screen/t1/half.png", half));
        QVERIFY(writeSkinPictures("t1"));
        m_phone->config("AM", "WallclockSelected", "t1");
    }
    m_phone->write("/night/theme.ini", "[THEME]\nWallpaper = wall.png\n");
    QVERIFY(writeImage(m_phone->path("/night/wall.png"), solidImage(240, 320, Green)));
    m_screen = makeScreen();
    // No Recargar() is called before this, so the constructor alone must already have composed the
    // background with the first theme.
    QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 120, 300), Red);

    // The platform switches the theme and tells the program, which rebuilds its bar as Salir()
    // does (and reads the theme again); the next clock refresh shows the new wallpaper.
    m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /night\n");
    // Set before RecargarIconos(), as the request to rebuild the bar. The configuration has to
    // name the new theme by then, because the theme is read again during that call.
    desk.reloadIcons = 1;
    m_screen->RecargarIconos();
    m_screen->Clocktick();
    QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 120, 300), Green);
    // The skin must still lie over the new wallpaper, so its upper half is checked as well.
    if (!skin.isEmpty())
        QCOMPARE(pixelAt(m_screen->getScreenFSBA(), 120, 20), Cyan);
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included at the
// end, after the class is complete.
DESKTOP_TEST_MAIN(TestWallpaper)
#include "tst_wallpaper.moc"
