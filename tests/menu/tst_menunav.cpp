// The menu's arithmetic: where the row starts, the wraps of Left and Right on short and long
// folders, the arrows, the picture left behind by a slide, and where big pictures are looked for.

#include "menunav.h"
#include "testmain.h"

#include <QTest>

using Menu::Model;
using Menu::PictureLookup;

// QTest::addColumn and QFETCH carry values by their metatype, so the list type needs one before
// the data function uses it.
Q_DECLARE_METATYPE(QList<PictureLookup>)

namespace {

// Fills in only the three numbers the arithmetic works on; the entry lists stay empty. Functions
// tested with this model must therefore take the size of the folder from menuCount and not from a
// list.
Model at(int count, int selection, int first)
{
    Model m;
    m.menuCount = count;
    m.menuSelection = selection;
    m.menuFirst = first;
    return m;
}

} // namespace

namespace Menu {
// Puts the kind before the name, since two neighbouring lookups often share a name and differ only
// in kind. QtTest finds it through the namespace of PictureLookup.
char *toString(const PictureLookup &look)
{
    return QTest::toString((look.kind == PictureLookup::PlatformIcon ? QStringLiteral("icon ")
                                                                     : QStringLiteral("file "))
        + look.name);
}
} // namespace Menu

class TestMenuNav : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowStart_data();
    void rowStart();
    void steps_data();
    void steps();
    void emptyFolderDoesNotMove();
    void arrows_data();
    void arrows();
    void leavingIndex_data();
    void leavingIndex();
    void bigPictureLookups_data();
    void bigPictureLookups();
};

// Up to seven entries the values fit 120 - 25 * count / 2 in whole numbers, which centres the row:
// five give 120 - 62 = 58. Eight would give 20 that way, but from eight on the row has a fixed
// start of 23.
void TestMenuNav::rowStart_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("x");
    QTest::newRow("empty") << 0 << 120;
    QTest::newRow("one") << 1 << 108;
    QTest::newRow("five") << 5 << 58;
    QTest::newRow("seven") << 7 << 33;
    QTest::newRow("eight") << 8 << 23;
    QTest::newRow("twenty") << 20 << 23;
}

void TestMenuNav::rowStart()
{
    QFETCH(int, count);
    QFETCH(int, x);
    QCOMPARE(Menu::rowStart(count), x);
}

// selection is a slot from 1 to 8 and first is the index, from 0, of the entry in slot 1, so the
// selected entry has index first + selection - 1. The row names for 5 and 8 entries count entries
// from 1, those for 9 and 20 count from 0.
void TestMenuNav::steps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("newSelection");
    QTest::addColumn<int>("newFirst");

    QTest::newRow("5: right") << 5 << 2 << 0 << true << 3 << 0;
    QTest::newRow("5: left") << 5 << 2 << 0 << false << 1 << 0;
    QTest::newRow("5: right on entry 5 wraps to 1") << 5 << 5 << 0 << true << 1 << 0;
    QTest::newRow("5: left on entry 1 wraps to 5") << 5 << 1 << 0 << false << 5 << 0;
    QTest::newRow("8: right on entry 8 wraps to 1") << 8 << 8 << 0 << true << 1 << 0;
    QTest::newRow("8: left on entry 1 wraps to 8") << 8 << 1 << 0 << false << 8 << 0;
    // A single entry wraps onto itself. steps() still expects a slide direction, so the direction
    // is set even when the selection does not change.
    QTest::newRow("1: right stays") << 1 << 1 << 0 << true << 1 << 0;
    QTest::newRow("1: left stays") << 1 << 1 << 0 << false << 1 << 0;
    QTest::newRow("20: right inside the window") << 20 << 7 << 0 << true << 8 << 0;
    // At slot 8 the window moves instead of the selection: index 0 + 8 - 1 = 7 becomes 1 + 8 - 1 =
    // 8.
    QTest::newRow("20: right from slot 8 scrolls") << 20 << 8 << 0 << true << 8 << 1;
    QTest::newRow("20: right after entry 19 wraps") << 20 << 8 << 12 << true << 1 << 0;
    QTest::newRow("20: left from slot 1 scrolls back") << 20 << 1 << 5 << false << 1 << 4;
    // Wrapping back puts the last entry in slot 8, so first becomes 20 - 8 = 12 and the selected
    // index 19.
    QTest::newRow("20: left from entry 0 wraps") << 20 << 1 << 0 << false << 8 << 12;
    // Nine is the smallest folder that scrolls. Its window has only two places, first 0 and first
    // 1.
    QTest::newRow("9: right after entry 8 wraps") << 9 << 8 << 1 << true << 1 << 0;
    QTest::newRow("9: left from entry 0 wraps") << 9 << 1 << 0 << false << 8 << 1;
}

void TestMenuNav::steps()
{
    QFETCH(int, count);
    QFETCH(int, selection);
    QFETCH(int, first);
    QFETCH(bool, right);
    QFETCH(int, newSelection);
    QFETCH(int, newFirst);
    Model m = at(count, selection, first);
    if (right)
        Menu::stepRight(m);
    else
        Menu::stepLeft(m);
    QCOMPARE(m.menuSelection, newSelection);
    QCOMPARE(m.menuFirst, newFirst);
    // The direction names the side the new picture comes from, which is the side of the key
    // pressed.
    QCOMPARE(m.slideDirection, int(right ? Menu::FromRight : Menu::FromLeft));
    // The selection always names an entry.
    QVERIFY(m.selectedIndex() >= 0 && m.selectedIndex() < count);
    QVERIFY(m.menuSelection >= 1 && m.menuSelection <= Menu::WindowSlots);
}

void TestMenuNav::emptyFolderDoesNotMove()
{
    for (bool right : { false, true }) {
        // (1, 0) is the position an empty folder has after loading. By the usual sum it would name
        // index 0, which does not exist here, so the step must do nothing and both index functions
        // must give -1.
        Model m = at(0, 1, 0);
        right ? Menu::stepRight(m) : Menu::stepLeft(m);
        QCOMPARE(m.menuSelection, 1);
        QCOMPARE(m.menuFirst, 0);
        QCOMPARE(m.slideDirection, int(Menu::NoSlide));
        QCOMPARE(Menu::shownIndex(m), -1);
        QCOMPARE(Menu::leavingIndex(m), -1);
    }
}

void TestMenuNav::arrows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::newRow("5 entries") << 5 << 0 << false << false;
    QTest::newRow("8 entries") << 8 << 0 << false << false;
    QTest::newRow("20, window at the start") << 20 << 0 << false << true;
    // One entry hidden on the left is enough for the left arrow; the right one stays as long as
    // first is below 20 - 8 = 12.
    QTest::newRow("20, window in the middle") << 20 << 1 << true << true;
    QTest::newRow("20, window at the end") << 20 << 12 << true << false;
}

void TestMenuNav::arrows()
{
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(bool, left);
    QFETCH(bool, right);
    // The selection is the same in all rows, because the arrows depend on where the window stands
    // and not on the slot selected in it.
    const Model m = at(count, 1, first);
    QCOMPARE(Menu::leftArrowShown(m), left);
    QCOMPARE(Menu::rightArrowShown(m), right);
}

// The model is given as it stands after the step, so the entry being left is found by going one
// back against the direction, around the ends if needed.
void TestMenuNav::leavingIndex_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("leaving");
    QTest::newRow("left: from the next entry") << 5 << 2 << 0 << int(Menu::FromLeft) << 2;
    QTest::newRow("left wrapped to the last: from the first")
        << 5 << 5 << 0 << int(Menu::FromLeft) << 0;
    QTest::newRow("right: from the previous entry") << 5 << 3 << 0 << int(Menu::FromRight) << 1;
    // The selected index is 0, and one before it wraps to 5 - 1 = 4.
    QTest::newRow("right wrapped to the first: from the last")
        << 5 << 1 << 0 << int(Menu::FromRight) << 4;
    // After scrolling, the slot is the same as before, so only the index tells the entries apart:
    // 4 + 8 - 1 = 11 now, 10 before.
    QTest::newRow("right scrolled: from the previous")
        << 20 << 8 << 4 << int(Menu::FromRight) << 10;
    QTest::newRow("left wrapped on 20: from entry 0") << 20 << 8 << 12 << int(Menu::FromLeft) << 0;
}

void TestMenuNav::leavingIndex()
{
    QFETCH(int, count);
    QFETCH(int, selection);
    QFETCH(int, first);
    QFETCH(int, direction);
    QFETCH(int, leaving);
    Model m = at(count, selection, first);
    // Set by hand in place of stepLeft or stepRight, so a fault in the steps does not show up
    // here.
    m.slideDirection = direction;
    QCOMPARE(Menu::leavingIndex(m), leaving);
}

// Each icon gives four lookups in order of preference: the big name as platform icon, then as
// file, then the icon's own name in the same two ways.
void TestMenuNav::bigPictureLookups_data()
{
    using P = PictureLookup;
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QList<PictureLookup>>("lookups");
    // For a path the last 8 characters, here "_usr.png", give way to "_big.png".
    QTest::newRow("file icon") << "/apps/x/x_usr.png"
                               << QList<P> { { P::PlatformIcon, "/apps/x/x_big.png" },
                                      { P::File, "/apps/x/x_big.png" },
                                      { P::PlatformIcon, "/apps/x/x_usr.png" },
                                      { P::File, "/apps/x/x_usr.png" } };
    // For a name without a slash the last 6 characters, here "_std.g", give way to "_big" with no
    // extension.
    QTest::newRow("platform icon, last 6 characters replaced")
        << "calc_std.g"
        << QList<P> { { P::PlatformIcon, "calc_big" }, { P::File, "calc_big" },
               { P::PlatformIcon, "calc_std.g" }, { P::File, "calc_std.g" } };
    QTest::newRow("platform icon of the demo themes")
        << "messages_small"
        << QList<P> { { P::PlatformIcon, "messages_big" }, { P::File, "messages_big" },
               { P::PlatformIcon, "messages_small" }, { P::File, "messages_small" } };
    // "/a.png" has 6 characters, fewer than the 8 that would be cut, so "_big.png" is added to the
    // whole name.
    QTest::newRow("short file name keeps its characters")
        << "/a.png"
        << QList<P> { { P::PlatformIcon, "/a.png_big.png" }, { P::File, "/a.png_big.png" },
               { P::PlatformIcon, "/a.png" }, { P::File, "/a.png" } };
    QTest::newRow("short icon name keeps its characters")
        << "cam"
        << QList<P> { { P::PlatformIcon, "cam_big" }, { P::File, "cam_big" },
               { P::PlatformIcon, "cam" }, { P::File, "cam" } };
}

void TestMenuNav::bigPictureLookups()
{
    QFETCH(QString, icon);
    QFETCH(QList<PictureLookup>, lookups);
    // Compares the order as well as the contents, since the first lookup that finds a picture
    // wins.
    QCOMPARE(Menu::bigPictureLookups(icon), lookups);
}

SORBENIX_TEST_GUILESS_MAIN(TestMenuNav)
#include "tst_menunav.moc"
