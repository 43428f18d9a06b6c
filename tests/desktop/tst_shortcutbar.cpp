// The shortcut bar: which shortcuts the five slots show in each style, the arrows, the icon
// rules, the highlighted slot, the music controls and the slide out and in. Every shortcut's
// icon is a picture of its own colour, so a slot is told by the colour it shows.

#include "barwindow.h"
#include "desktopfixture.h"
#include "desktopstate.h"
#include "globals.h"
#include "iconsource.h"
#include "screenx.h"
#include "zimage.h"
#include "zlabel.h"

using namespace DesktopFixture;

namespace {

// Arrow colours have a green value of 0, while shortcutColor() gives every shortcut 120, so an
// arrow can't pass for a shortcut.
const QColor LeftArrow(255, 0, 0);
const QColor RightArrow(0, 0, 255);
const QColor Transparent(0, 0, 0, 0); // null.png

// Red grows and blue falls by 20 for each number, so shortcut 1 is (20, 120, 235) and shortcut 8
// is (160, 120, 95). The formula holds for 0 to 12; from 13 on red would be 260 and the colour
// invalid.
QColor shortcutColor(int number)
{
    return QColor(20 * number, 120, 255 - 20 * number);
}

// Reads the middle pixel, so the same check works for a picture scaled to 20, 24, 30 or 40 pixels.
// A 1x1 image is read at (0, 0). An element without a picture gives an invalid QColor, which
// differs from Transparent, a valid colour with alpha 0.
QColor centreOf(const ZImage *image)
{
    const QImage picture = image->pixmap().toImage();
    if (picture.isNull())
        return QColor();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

using Numbers = QList<int>;

} // namespace

// Three pairs of functions test the placing and icon rules as plain calls, without a ScreenX. The
// others write settings and pictures into a temporary Phone, build a ScreenX on it, change the
// global desk and call RecargarIconos() or timerTick(), then read the result back from the child
// widgets.
class TestShortcutBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void window_data();
    void window();
    void iconSource_data();
    void iconSource();
    void slotPlace_data();
    void slotPlace();

    void slotsAndArrows_data();
    void slotsAndArrows();
    void iconFiles();
    void failedIconKeepsPicture();
    void highlight();
    void musicControls();
    void slideOutAndIn_data();
    void slideOutAndIn();
    void slideWithUnknownPosition();

private:
    void writeShortcuts(int count);
    void makeScreen();
    ZImage *image(const QString &name) const
    {
        // Elements are found by their Qt object name, so renaming one in the screen breaks the
        // lookup. The warning puts the missing name in the test log.
        auto *found = m_screen->findChild<ZImage *>(name);
        if (!found)
            qWarning() << "no element" << name;
        return found;
    }
    // k runs from 1 to 5, like desk.selectedSlot, while desk.iconLeft and desk.iconTop count from
    // 0: slot(2) belongs to iconLeft[1].
    ZImage *slot(int k) const { return image(QStringLiteral("slotImage%1").arg(k)); }
    QList<QColor> slotColors() const
    {
        QList<QColor> colors;
        for (int k = 1; k <= 5; ++k)
            colors << centreOf(slot(k));
        return colors;
    }
    // These are the widgets' present top left corners. They include the shift of a highlighted
    // slot, so lists are comparable only while the highlight stays the same.
    QList<QPoint> slotPositions() const
    {
        QList<QPoint> places;
        for (int k = 1; k <= 5; ++k)
            places << slot(k)->pos();
        return places;
    }
    // Calls the timer's handler directly, so a slide advances by an exact number of steps without
    // waiting for real time.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            m_screen->timerTick();
    }

    // The screen is declared after the phone, so it is also destroyed first if cleanup() has not
    // already released both.
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

// Runs before every test and every data row, so each starts with a new phone and no screen; the
// tests that need a screen call makeScreen() themselves.
void TestShortcutBar::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // CurrentSkin names the folder in which the theme icons are looked up. It has to match the
    // /theme path used for the pictures below.
    m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /theme\n");
    // The up arrow shares the left arrow's colour and the down arrow the right one's, so the same
    // two constants serve whichever pair the bar position calls for.
    const std::pair<const char *, QColor> icons[]
        = { { "mp_lft_arrw_p_nav", LeftArrow }, { "mp_rt_arrw_p_nav", RightArrow },
              { "mp_up_arrw_p_nav", LeftArrow }, { "mp_dwn_arrw_p_nav", RightArrow },
              { "media_player_std", Qt::green }, { "mp_prev_unp_nav", Qt::cyan },
              { "mp_play_unp_nav", Qt::magenta }, { "mp_next_unp_nav", Qt::yellow } };
    for (const auto &[name, color] : icons)
        QVERIFY(writeImage(
            m_phone->path(QStringLiteral("/theme/%1.png").arg(name)), solidImage(16, 16, color)));
    // The picture of an empty arrow: its single transparent pixel is what the tests compare with
    // Transparent.
    QVERIFY(writeAppImage("null.png", solidImage(1, 1, Qt::transparent)));
    // Only shortcut 2 has a translation. A row in slotsAndArrows_data() whose highlighted slot
    // showed shortcut 2 would therefore get "Second" as its name, not "Shortcut 2".
    QVERIFY(writeAppFile("languages/en-us", "[TRANSLATE]\nShortcut 2 = Second\n"));
    m_phone->config("AM", "IconText", "Yes");

    // desk is a global shared by all tests. Without this reset the highlight, music mode or slide
    // step of one test would carry over into the next.
    desk = DesktopState();
}

void TestShortcutBar::cleanup()
{
    // The screen goes first, while the phone it was built on still exists.
    m_screen.reset();
    m_phone.reset();
}

// Shortcut n: "Shortcut n", an absolute icon file of its own colour.
void TestShortcutBar::writeShortcuts(int count)
{
    // AM/Icons is the number of shortcuts in use; entries in PROGRAMS count from 1. A QVERIFY that
    // fails in here leaves only this helper, and the calling test runs on with the failure
    // recorded.
    m_phone->config("AM", "Icons", QString::number(count));
    for (int n = 1; n <= count; ++n) {
        const QString icon = QStringLiteral("/icons/%1.png").arg(n);
        // The file is written below the phone's own root, while the setting further down holds the
        // path as the phone sees it, without that root.
        QVERIFY(writeImage(m_phone->path(icon), solidImage(30, 30, shortcutColor(n))));
        m_phone->config(
            "PROGRAMS", QStringLiteral("Program%1").arg(n), QStringLiteral("Shortcut %1").arg(n));
        m_phone->config(
            "PROGRAMS", QStringLiteral("Exec%1").arg(n), QStringLiteral("/bin/app%1").arg(n));
        m_phone->config("PROGRAMS", QStringLiteral("Icon%1").arg(n), icon);
    }
}

// BarStyle and BarPosition are written before this call, and desk is changed after it. Building
// the screen already fills the slots: iconFiles() checks them without a reload. A later
// RecargarIconos() picks up changed AM/Icons and icon entries, as failedIconKeepsPicture() shows.
void TestShortcutBar::makeScreen()
{
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    m_screen->activateWindow();
    m_screen->setFocus();
    // Focus arrives through the event loop, so the check is repeated until it holds or the time
    // limit runs out.
    QTRY_VERIFY(m_screen->hasFocus());
}

// Style 0 counts from first + 1, so first 3 gives 4 to 8. Style 2 counts from start and wraps at
// both ends: with 8 shortcuts, start -1 gives -1 + 8 = 7, then 8, 1, 2, 3, and start 7 gives 7, 8,
// then 9 - 8 = 1, 2, 3.
void TestShortcutBar::window_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<Numbers>("numbers");
    QTest::addColumn<int>("startAfter");

    QTest::newRow("normal, first page") << 0 << 0 << 1 << 8 << Numbers { 1, 2, 3, 4, 5 } << 1;
    QTest::newRow("normal, last page") << 0 << 3 << 1 << 8 << Numbers { 4, 5, 6, 7, 8 } << 1;
    // Style 1 also shows first + 1 onwards, here 3 to 7, and hands back start 7 untouched.
    QTest::newRow("continued") << 1 << 2 << 7 << 8 << Numbers { 3, 4, 5, 6, 7 } << 7;
    QTest::newRow("fixed, inside") << 2 << 0 << 2 << 8 << Numbers { 2, 3, 4, 5, 6 } << 2;
    QTest::newRow("fixed, 0") << 2 << 0 << 0 << 8 << Numbers { 8, 1, 2, 3, 4 } << 0;
    QTest::newRow("fixed, -1") << 2 << 0 << -1 << 8 << Numbers { 7, 8, 1, 2, 3 } << -1;
    QTest::newRow("fixed, -3") << 2 << 0 << -3 << 8 << Numbers { 5, 6, 7, 8, 1 } << -3;
    // At -4 all five numbers lie below 1 and move up by 8, so the window no longer crosses the
    // end. Start itself is then replaced by -4 + 8 = 4, whereas 0, -1 and -3 stay as they are.
    QTest::newRow("fixed, -4 takes the end") << 2 << 0 << -4 << 8 << Numbers { 4, 5, 6, 7, 8 } << 4;
    QTest::newRow("fixed, count = start + 3") << 2 << 0 << 5 << 8 << Numbers { 5, 6, 7, 8, 1 } << 5;
    QTest::newRow("fixed, count = start + 1") << 2 << 0 << 7 << 8 << Numbers { 7, 8, 1, 2, 3 } << 7;
    QTest::newRow("fixed, count = start") << 2 << 0 << 8 << 8 << Numbers { 8, 1, 2, 3, 4 } << 8;
    // One past the count is brought back to 1, and the new start is returned. Start 8 in the row
    // above still stays 8, although its window already wraps.
    QTest::newRow("fixed, 9 wraps to 1") << 2 << 0 << 9 << 8 << Numbers { 1, 2, 3, 4, 5 } << 1;
    // Start 11 is not brought back into range: the five numbers are 0, which is no shortcut, and
    // start stays 11.
    QTest::newRow("fixed, far past the end")
        << 2 << 0 << 11 << 8 << Numbers { 0, 0, 0, 0, 0 } << 11;
}

void TestShortcutBar::window()
{
    QFETCH(int, style);
    QFETCH(int, first);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(Numbers, numbers);
    QFETCH(int, startAfter);

    const BarWindow::Window w = BarWindow::shortcuts(style, first, start, count);
    // Copying the range into the column's type lets one comparison cover both the length and the
    // order of the window.
    QCOMPARE(Numbers(w.numbers.begin(), w.numbers.end()), numbers);
    QCOMPARE(w.carouselStart, startAfter);
}

// Three kinds of icon entry: a bare name is left for the theme, an absolute path is used
// unchanged, and a relative path is put behind the folder of the command, so icons/a.png with
// /usr/apps/x/run becomes /usr/apps/x/icons/a.png.
void TestShortcutBar::iconSource_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<bool>("themeIcon");
    QTest::addColumn<QString>("value");

    QTest::newRow("theme name") << "camera_small"
                                << "/usr/apps/x/run" << true << "camera_small";
    QTest::newRow("absolute") << "/mmc/a.png"
                              << "/usr/apps/x/run" << false << "/mmc/a.png";
    QTest::newRow("relative to the command")
        << "icons/a.png"
        << "/usr/apps/x/run" << false << "/usr/apps/x/icons/a.png";
    // This command has no slash and so no folder to put in front; the relative path comes back as
    // it was.
    QTest::newRow("command without a folder")
        << "icons/a.png"
        << "{3839071d-026e-458d-a9b4-fabe42735c73}" << false << "icons/a.png";
}

void TestShortcutBar::iconSource()
{
    QFETCH(QString, icon);
    QFETCH(QString, exec);
    QFETCH(bool, themeIcon);
    QFETCH(QString, value);

    const Icons::IconSource source = Icons::iconSource(icon, exec);
    QCOMPARE(source.themeIcon, themeIcon);
    QCOMPARE(source.value, value);
}

// A highlighted slot grows around its centre, moving up and left by half the difference in size.
// From 30 to 40 that is 5, so (64, 10) becomes (59, 5) and the centre stays at x = 79.
void TestShortcutBar::slotPlace_data()
{
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<int>("selectedSize");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("size");

    QTest::newRow("plain") << 30 << 40 << false << QPoint(64, 10) << 30;
    QTest::newRow("highlighted keeps the centre") << 30 << 40 << true << QPoint(59, 5) << 40;
    // 37 - 30 = 7, halved to 3 in whole numbers: (64, 10) moves to (61, 7).
    QTest::newRow("odd difference rounds down") << 30 << 37 << true << QPoint(61, 7) << 37;
    // With a highlight size below the normal one the slot takes the size 40 but is not moved; half
    // of the negative difference is not applied.
    QTest::newRow("highlight not larger") << 44 << 40 << true << QPoint(64, 10) << 40;
}

void TestShortcutBar::slotPlace()
{
    QFETCH(int, iconSize);
    QFETCH(int, selectedSize);
    QFETCH(bool, highlighted);
    QFETCH(QPoint, at);
    QFETCH(int, size);

    const auto place = BarWindow::slotPlace(QPoint(64, 10), iconSize, selectedSize, highlighted);
    QCOMPARE(place.at, at);
    QCOMPARE(place.size, size);
}

// In style 0 the left arrow shows when first is above 0 and the right one when shortcuts remain
// past the fifth slot: first 2 of 8 ends at 7 and has both, first 3 ends at 8 and loses the right
// one. Style 2 wraps, so with 8 shortcuts both show at any start listed here; with 5 there is
// nothing to scroll and neither does.
void TestShortcutBar::slotsAndArrows_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("start");
    QTest::addColumn<Numbers>("shown");
    QTest::addColumn<bool>("leftArrow");
    QTest::addColumn<bool>("rightArrow");
    QTest::addColumn<int>("startAfter");

    QTest::newRow("normal, first 0")
        << 0 << 8 << 0 << 1 << Numbers { 1, 2, 3, 4, 5 } << false << true << 1;
    QTest::newRow("normal, first 3")
        << 0 << 8 << 3 << 1 << Numbers { 4, 5, 6, 7, 8 } << true << false << 1;
    QTest::newRow("normal, first 2")
        << 0 << 8 << 2 << 1 << Numbers { 3, 4, 5, 6, 7 } << true << true << 1;
    QTest::newRow("carousel -1") << 2 << 8 << 0 << -1 << Numbers { 7, 8, 1, 2, 3 } << true << true
                                 << -1;
    QTest::newRow("carousel 9") << 2 << 8 << 0 << 9 << Numbers { 1, 2, 3, 4, 5 } << true << true
                                << 1;
    QTest::newRow("fixed, five shortcuts")
        << 2 << 5 << 0 << 1 << Numbers { 1, 2, 3, 4, 5 } << false << false << 1;
}

void TestShortcutBar::slotsAndArrows()
{
    QFETCH(int, style);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, start);
    QFETCH(Numbers, shown);
    QFETCH(bool, leftArrow);
    QFETCH(bool, rightArrow);
    QFETCH(int, startAfter);

    writeShortcuts(count);
    // The style has to be in the settings before makeScreen() builds the screen.
    m_phone->config("AM", "BarStyle", QString::number(style));
    makeScreen();
    desk.firstVisibleIcon = first;
    desk.carouselStart = start;
    // 0 turns the highlight on. Slot 1 is asked for in every row, so the rows with style 2 also
    // prove that the reload moves it to slot 3.
    desk.selectionHidden = 0;
    desk.selectedSlot = 1;
    m_screen->RecargarIconos();

    QList<QColor> expected;
    for (int n : shown)
        expected << shortcutColor(n);
    QCOMPARE(slotColors(), expected);
    QCOMPARE(centreOf(image("arrowImage1")), leftArrow ? LeftArrow : Transparent);
    QCOMPARE(centreOf(image("arrowImage2")), rightArrow ? RightArrow : Transparent);
    // The reload writes a corrected start back to desk: 9 becomes 1, while -1 is kept.
    QCOMPARE(desk.carouselStart, startAfter);
    // The fixed style keeps its highlight on the fixed slot.
    const int highlighted = style == 2 ? 3 : 1;
    QCOMPARE(desk.selectedSlot, highlighted);
    QCOMPARE(slot(highlighted)->size(), QSize(40, 40));
    // Slots count from 1 and the list from 0. For "carousel -1" the highlight is on slot 3,
    // shown[2] is 1, and the label reads "Shortcut 1".
    QCOMPARE(m_screen->findChild<ZLabel *>("iconTextLabel")->text(),
        QStringLiteral("Shortcut %1").arg(shown[highlighted - 1]));
}

// Covers the path from a settings entry to the picture in the slot for a relative icon and a theme
// name. The three files have different colours, so the colour tells which one was loaded.
void TestShortcutBar::iconFiles()
{
    m_phone->config("AM", "Icons", "2");
    m_phone->config("PROGRAMS", "Exec1", "/usr/apps/x/run");
    m_phone->config("PROGRAMS", "Icon1", "icons/a.png");
    m_phone->config("PROGRAMS", "Exec2", "/usr/apps/y/run");
    m_phone->config("PROGRAMS", "Icon2", "calendar_small");
    QVERIFY(writeImage(m_phone->path("/usr/apps/x/icons/a.png"), solidImage(30, 30, Qt::darkRed)));
    // The same relative path beside the program directory must not be taken.
    QVERIFY(writeAppImage("icons/a.png", solidImage(30, 30, Qt::white)));
    QVERIFY(
        writeImage(m_phone->path("/theme/calendar_small.png"), solidImage(30, 30, Qt::darkGreen)));
    makeScreen();

    QCOMPARE(centreOf(slot(1)), QColor(Qt::darkRed));
    QCOMPARE(centreOf(slot(2)), QColor(Qt::darkGreen));
}

// Numbers beyond AM/Icons and icons that do not load keep the slot's picture but not its name.
void TestShortcutBar::failedIconKeepsPicture()
{
    // The first reload puts shortcuts 4 to 8 in the slots, which leaves 7 in slot 4 and 8 in slot
    // 5. The later steps need these old pictures to tell a kept picture from a newly loaded one.
    writeShortcuts(8);
    makeScreen();
    desk.firstVisibleIcon = 3;
    m_screen->RecargarIconos();
    QCOMPARE(slotColors().last(), shortcutColor(8));

    // Settings change while the screen exists. From first 1 the slots now stand for 2 to 6, so
    // slot 4 wants shortcut 5, whose file is missing, and slot 5 gets shortcut 6, the last one in
    // use.
    m_phone->config("AM", "Icons", "6");
    m_phone->config("PROGRAMS", "Icon5", "/icons/missing.png");
    desk.firstVisibleIcon = 1;
    desk.selectionHidden = 0;
    desk.selectedSlot = 5;
    m_screen->RecargarIconos();
    // Shortcut 5's icon is missing: slot 4 keeps the picture of shortcut 7.
    QCOMPARE(slotColors(),
        (QList<QColor> { shortcutColor(2), shortcutColor(3), shortcutColor(4), shortcutColor(7),
            shortcutColor(6) }));
    QCOMPARE(m_screen->findChild<ZLabel *>("iconTextLabel")->text(), QStringLiteral("Shortcut 6"));

    desk.firstVisibleIcon = 2; // slot 5 shows number 7, past the count
    m_screen->RecargarIconos();
    // Slot 5 still has the picture of shortcut 6 from the reload before, but the label is emptied,
    // so a number past the count can't show a wrong name.
    QCOMPARE(centreOf(slot(5)), shortcutColor(6));
    QCOMPARE(m_screen->findChild<ZLabel *>("iconTextLabel")->text(), QString());
}

void TestShortcutBar::highlight()
{
    writeShortcuts(5);
    makeScreen();
    // The expected places come from desk after the screen is built, so the test doesn't depend on
    // fixed coordinates. Index 1 is slot 2.
    const QPoint place(desk.iconLeft[1], desk.iconTop[1]);
    QCOMPARE(slot(2)->geometry(), QRect(place, QSize(30, 30)));

    desk.selectionHidden = 0;
    desk.selectedSlot = 2;
    m_screen->RecargarIconos();
    // Growing from 30 to 40 pixels moves the corner by (40 - 30) / 2 = 5 both ways, the rule
    // tested in slotPlace().
    QCOMPARE(slot(2)->geometry(), QRect(place - QPoint(5, 5), QSize(40, 40)));
    QCOMPARE(centreOf(slot(2)), shortcutColor(2));
    QCOMPARE(slot(3)->size(), QSize(30, 30));
    auto *name = m_screen->findChild<ZLabel *>("iconTextLabel");
    QCOMPARE(name->text(), QStringLiteral("Second")); // through TRANSLATE

    // Moving the highlight must also undo the old one: slot 2 has to return to its exact place and
    // size, or it would stay enlarged.
    desk.selectedSlot = 3;
    m_screen->RecargarIconos();
    QCOMPARE(slot(2)->geometry(), QRect(place, QSize(30, 30)));
    QCOMPARE(name->text(), QStringLiteral("Shortcut 3"));

    // selectedSlot stays 3 here, so the hidden flag alone must bring back the normal size and
    // empty the name.
    desk.selectionHidden = 1;
    m_screen->RecargarIconos();
    QCOMPARE(slot(3)->size(), QSize(30, 30));
    QCOMPARE(name->text(), QString());
}

// Music mode reuses the five shortcut slots: slot 1 shows the player's icon, slots 3 to 5 show
// previous, play and next, and slot 2 is unused. Places are given as offsets from the normal slot
// places.
void TestShortcutBar::musicControls()
{
    writeShortcuts(5);
    makeScreen();
    const QPoint s1(desk.iconLeft[0], desk.iconTop[0]), s3(desk.iconLeft[2], desk.iconTop[2]),
        s4(desk.iconLeft[3], desk.iconTop[3]), s5(desk.iconLeft[4], desk.iconTop[4]);
    desk.musicMode = 1;
    desk.activePlayer = 1;
    m_screen->RecargarIconos();

    QCOMPARE(slot(1)->geometry(), QRect(s1 + QPoint(20, 0), QSize(30, 30)));
    QCOMPARE(centreOf(slot(1)), QColor(Qt::green));
    // Slot 2 and the now playing label are both put at (321, 321) instead of being laid out with
    // the others.
    QCOMPARE(slot(2)->pos(), QPoint(321, 321));
    // The three buttons differ in height but share a bottom edge: 8 + 20 and 4 + 24 are both 28
    // pixels below the slot's top.
    QCOMPARE(slot(3)->geometry(), QRect(s3 + QPoint(-10, 8), QSize(20, 20)));
    QCOMPARE(centreOf(slot(3)), QColor(Qt::cyan));
    QCOMPARE(slot(4)->geometry(), QRect(s4 + QPoint(-20, 4), QSize(24, 24)));
    QCOMPARE(centreOf(slot(4)), QColor(Qt::magenta));
    QCOMPARE(slot(5)->geometry(), QRect(s5 + QPoint(-26, 8), QSize(20, 20)));
    QCOMPARE(centreOf(slot(5)), QColor(Qt::yellow));
    QCOMPARE(centreOf(image("arrowImage1")), Transparent);
    QCOMPARE(m_screen->findChild<ZLabel *>("nowPlayingLabel")->pos(), QPoint(321, 321));

    // Back to the shortcuts.
    desk.musicMode = 0;
    // Leaving music mode must restore the place, the size and the shortcut's picture, since the
    // same widgets were used for the controls.
    m_screen->RecargarIconos();
    QCOMPARE(slot(1)->geometry(), QRect(s1, QSize(30, 30)));
    QCOMPARE(centreOf(slot(1)), shortcutColor(1));
}

// Both positions slide sideways; only the sign differs.
void TestShortcutBar::slideOutAndIn_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("outward"); // pixels the bar moves on the way out

    QTest::newRow("Up") << "Up" << 250;
    QTest::newRow("Left") << "Left" << -250;
}

// A slide takes 25 ticks. The test looks at the first, the one before last and the last, because
// the arrows and the step counter change only when the slide ends.
void TestShortcutBar::slideOutAndIn()
{
    QFETCH(QString, position);
    QFETCH(int, outward);

    // Eight shortcuts are needed for a right arrow to show at all; with five there would be no
    // arrow to watch disappear.
    writeShortcuts(8);
    m_phone->config("AM", "BarPosition", position);
    makeScreen();
    const QList<QPoint> before = slotPositions();
    QCOMPARE(centreOf(image("arrowImage2")), RightArrow);
    const auto shifted = [&before](int dx) {
        QList<QPoint> places;
        for (const QPoint &p : before)
            places << p + QPoint(dx, 0);
        return places;
    };

    // What the centre key does before the timer starts.
    desk.barHidden = 1;
    desk.slideStep = 0;
    ticks(1);
    // One tick moves the bar by 250 / 25 = 10 pixels.
    QCOMPARE(slotPositions(), shifted(outward / 25));
    QCOMPARE(desk.reloadIcons, 0);
    ticks(23);
    // Multiplying first keeps this exact: 250 * 24 / 25 = 240. The arrow must still be there one
    // step before the end.
    QCOMPARE(slotPositions(), shifted(outward * 24 / 25));
    QCOMPARE(centreOf(image("arrowImage2")), RightArrow);
    ticks(1);
    QCOMPARE(slotPositions(), shifted(outward));
    // The counter has to be back at 0, because the way in below starts without setting it.
    QCOMPARE(desk.slideStep, 0);
    QCOMPARE(centreOf(image("arrowImage1")), Transparent);
    QCOMPARE(centreOf(image("arrowImage2")), Transparent);

    // A rebuild while out only rescales and moves; the arrows stay empty.
    m_screen->RecargarIconos();
    QCOMPARE(slotPositions(), shifted(outward));
    QCOMPARE(centreOf(image("arrowImage2")), Transparent);

    // The same number of ticks brings the bar back to exactly where it was. The last one also sets
    // reloadIcons and fills the arrows again.
    desk.barHidden = 0;
    ticks(25);
    QCOMPARE(slotPositions(), before);
    QCOMPARE(desk.reloadIcons, 1);
    QCOMPARE(centreOf(image("arrowImage2")), RightArrow);
    QCOMPARE(slotColors().first(), shortcutColor(1));
}

// A bar position the slide does not know moves nothing, but the slide still ends.
void TestShortcutBar::slideWithUnknownPosition()
{
    writeShortcuts(5);
    makeScreen();
    const QList<QPoint> before = slotPositions();
    // Set on desk after the screen is built, so it replaces the position the screen started with.
    desk.barPosition = QStringLiteral("Middle");
    desk.barHidden = 1;
    ticks(24);
    // The counter goes up by one for each tick even though nothing moves, and the 25th tick sets
    // it to 0 as in a normal slide.
    QCOMPARE(desk.slideStep, 24);
    ticks(1);
    QCOMPARE(desk.slideStep, 0);
    QCOMPARE(slotPositions(), before);
}

// Supplies the program's main function. The .moc file is included after it because a Q_OBJECT
// class declared in a .cpp file needs its generated code in the same file.
DESKTOP_TEST_MAIN(TestShortcutBar)

#include "tst_shortcutbar.moc"
