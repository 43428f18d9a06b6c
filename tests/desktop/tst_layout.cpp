// The desktop's layout: where the standard layout and a skin put every element, the text
// style rule, and that the layout is done once until the screen options lay it out again.

#include "../support/dialogdriver.h"
#include "desktopfixture.h"
#include "desktopstate.h"
#include "filetree.h"
#include "globals.h"
#include "screenx.h"
#include "standardlayout.h"
#include "textstyle.h"
#include "zimage.h"
#include "zlabel.h"
#include "zlistbox.h"
#include "zscreen.h"
#include "zsingleselectdlg.h"
#include "zsoftkey.h"

#include <QVariantMap>

using namespace DesktopFixture;

namespace {

// Path inside the simulated phone. Tests write the desktop's settings here before the screen is
// built, and clockPosWritten() reads the layout's own result back from the same file.
const QString Config = QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg");
// init() writes both colours to the theme file as decimal numbers, so this one appears there as
// 16711680 and the outline as 255.
constexpr int ThemeText = 0xff0000;
constexpr int ThemeOutline = 0x0000ff;
// Where an element that the layout leaves out is expected to stand. An unused notes label is
// expected here too, with the size 10 x 10.
const QPoint Parked(321, 321);

// The standard layout with every element on: the table's rows differ by the bar position.
const QByteArray EverythingOn = "[AM]\nSysInfo = Yes\nNotes = Yes\nIconText = Yes\n"
                                "Clock = Digital\nDate = Yes\n";

// A skin that moves every element it can.
const QByteArray FullSkin = R"([SCREEN]
Icons = Bottom
SysInfo = Yes
Notes = Yes
ShowDate = Yes
ShowTime = Yes
IconText = Yes
AlbumArt = Yes
[ICONS]
Left1 = 1
Left2 = 2
Left3 = 3
Left4 = 4
Left5 = 5
Top1 = 11
Top2 = 12
Top3 = 13
Top4 = 14
Top5 = 15
IconOn = 44
Icon2size = 22
ShowArrow = Yes
Arrow1left = 7
Arrow1top = 8
Arrow2left = 207
Arrow2top = 208
[ICONTEXT]
Left = 40
Top = 100
Align = Left
[TEXTDATE]
Left = 10
Top = 150
Align = Right
TextSize = 11
[TEXTTIME]
Left = 120
Top = 160
[NOTES]
Left = 12
Top = 14
Width = 180
Height = 40
Lines = 2
Leading = 3
Align = Center
TextSize = 13
[SYSINFO]
Line1left = 20
Line1top = 60
Line2left = 21
Line2top = 80
Line3left = 22
Line3top = 100
Line2align = Right
[ALBUMART]
Left = 184
Top = 120
Width = 48
Height = 40
)";

// Reads the places the layout stored in the global desk, not those of the slot widgets.
// screenOptionsMoveTheBar() compares one slot widget as well, to tie the two together.
QList<QPoint> slotPlaces()
{
    return { QPoint(desk.iconLeft[0], desk.iconTop[0]), QPoint(desk.iconLeft[1], desk.iconTop[1]),
        QPoint(desk.iconLeft[2], desk.iconTop[2]), QPoint(desk.iconLeft[3], desk.iconTop[3]),
        QPoint(desk.iconLeft[4], desk.iconTop[4]) };
}

// The slots of an upright bar: one x and a y for each slot, top to bottom. The tests use steps of
// 45, from 30 to 210.
QList<QPoint> column(int x, QList<int> ys)
{
    QList<QPoint> points;
    for (int y : ys)
        points << QPoint(x, y);
    return points;
}

// The slots of a level bar. The x values are fixed, 41 apart, so the upper and lower bars differ
// only in y: 10 and 226.
QList<QPoint> row(int y)
{
    return { QPoint(23, y), QPoint(64, y), QPoint(105, y), QPoint(146, y), QPoint(187, y) };
}

// How many pixels of the label drawn alone have the colour.
int pixelsOf(ZLabel *label, const QColor &color)
{
    // grab() renders the label off screen, so the label need not be visible. The count below takes
    // exact matches of the colour without its alpha; a pixel blended at the edge of a glyph is not
    // counted.
    const QImage image = label->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb();
    return count;
}

} // namespace

// The slotsAt columns hold this type, and QtTest keeps column values by their meta type.
Q_DECLARE_METATYPE(QList<QPoint>)

class TestLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() and cleanup() around every row of a table, not just once per test
    // function, so each row starts with a new phone, no skins and a fresh desk.
    void init();
    void cleanup();

    // QtTest pairs a slot with its _data slot by name: the _data slot fills the table, then the
    // test runs once per row. Renaming one of the two means renaming the other.
    void places_data();
    void places();
    void iconTextLeftZero();
    void arrows_data();
    void arrows();
    void textStyleRule_data();
    void textStyleRule();
    void outlineOff();
    void themeChangeRestyles();
    void secondLayoutMovesNothing();
    void notesMoveClockArea_data();
    void notesMoveClockArea();
    void unknownBarPosition();
    void shippedSkins_data();
    void shippedSkins();
    void screenOptionsMoveTheBar();

private:
    // Runs the screen options from the desktop: the user does what inside does in the dialog
    // and then leaves it with the cancel key.
    void screenOptions(const std::function<void()> &inside = {});
    // Settings, theme and skin must be on disk before this call, because constructing the screen
    // already performs the layout.
    void makeScreen();
    // arrows() expects a warning that contains the path of the default name, so the two must
    // agree.
    void writeSkin(const QByteArray &settings, const QString &name = QStringLiteral("t1"));
    void selectSkin(const QString &name);
    // Finds a descendant by object name and type; a label asked for as a ZImage gives null
    // although the name exists. The warning tells which name failed, since a null result alone
    // would not.
    template<typename T> T *element(const char *name)
    {
        T *found = m_screen->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no element %s", name);
        return found;
    }
    int hdrH() const { return m_screen->headerSize().height(); }
    int skH() const { return m_screen->softKeyBar()->height(); }
    // Opens the file anew on each call, so it sees what the layout has written since. The result
    // -1 means that the key is absent, which no expected place in the tables equals.
    int clockPosWritten() const
    {
        return ZConfig(m_phone->path(Config), false).readNumEntry("AM", "ClockPos", -1);
    }

    // Declared before the screen so that it is destroyed after it, the same order that cleanup()
    // follows.
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

// Builds the state that the tests share: a phone with the theme /theme, no skins, and a desk with
// default values. A test adds its own settings or skin and then calls makeScreen().
void TestLayout::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // CurrentSkin names the directory whose phone_p.ini is written next. The two paths must match
    // for the theme's colours and size to be found.
    m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /theme\n");
    // A size above 16 is cut to 16.
    m_phone->write("/theme/phone_p.ini",
        QStringLiteral("[Font_DigitalClockStd]\nColor = %1\nOutlineColor = %2\n"
                       "[Font_IdleStatusStd]\nSize = 20\n")
            .arg(ThemeText)
            .arg(ThemeOutline)
            .toUtf8());
    QVERIFY(writeAppImage("null.png", solidImage(1, 1, Qt::transparent)));
    // Skins lie in the program directory and not in the phone, so a new Phone does not remove
    // them. Without this, a t1 skin from an earlier row would still be there.
    QDir(appDirectory() + "screen").removeRecursively();
    // desk is global and outlives the screen. Left as it was, it would carry layoutDone and the
    // slot places of the previous row into the next one.
    desk = DesktopState();
}

// The screen goes first, while the phone whose files it works with still exists.
void TestLayout::cleanup()
{
    m_screen.reset();
    m_phone.reset();
}

void TestLayout::makeScreen()
{
    // The constructor lays the desktop out, which is why places() finds layoutDone set to 1
    // without any further call.
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    // The tables below are written for the phone's header and soft-key bar.
    QCOMPARE(hdrH(), 24);
    // The expected numbers build on these two heights: 24 turns a panel y into a window y, and 271
    // + 1 - 30 gives the y 242 of the lowest text row. With other heights the tables would fail in
    // many places at once, so the cause is reported here.
    QCOMPARE(skH(), 30);
}

// The callback is registered before ScreenOptions() because that call returns only after the
// dialog has closed. It captures locals by reference, which holds since it runs inside that call.
// Without an argument the dialog is just opened and left, which is enough to make the desktop lay
// itself out again.
void TestLayout::screenOptions(const std::function<void()> &inside)
{
    bool opened = false;
    DialogDriver::whenShown<ZScreen>([&](ZScreen *) {
        opened = true;
        if (inside)
            inside();
        // Back from the shortcut-bar page, then out.
        for (int i = 0; i < 3 && DialogDriver::shown<ZScreen>(); ++i)
            DialogDriver::press(Ezx::Keys::Cancel);
    });
    m_screen->ScreenOptions();
    // Proves that the callback ran. Without it, a dialog that never opened would pass the next
    // check too.
    QVERIFY(opened);
    QVERIFY(!DialogDriver::shown<ZScreen>());
}

// Writes the settings and pictures before selecting the skin. It must run before makeScreen(), as
// the skin is read when the screen is laid out.
void TestLayout::writeSkin(const QByteArray &settings, const QString &name)
{
    QVERIFY(writeAppFile("screen/" + name + "/settings.cfg", settings));
    QVERIFY(writeSkinPictures(name));
    selectSkin(name);
}

// Two keys are needed: one says that the wallpaper is a skin, the other says which one. They go
// into the phone's settings, not into the skin.
void TestLayout::selectSkin(const QString &name)
{
    m_phone->config("AM", "Walltype", "Wallclock");
    m_phone->config("AM", "WallclockSelected", name);
}

// Positions on the panel (x, y), or geometries (x, y, w, h; notesLabel in window coordinates);
// a rectangle of width -1 checks only its position and height.
void TestLayout::places_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<QList<QPoint>>("slotsAt");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("clockPos");
    // Maps an object name to a QPoint or a QRect, and places() chooses the check by that type.
    // Elements that are not listed are not checked, so a new element needs its own entry in the
    // rows.
    QTest::addColumn<QVariantMap>("places");
    QTest::addColumn<QVariantMap>("alignments");

    // L and R carry no vertical flag, while Qt::AlignCenter is horizontal and vertical centre
    // together. The comparison in places() includes the vertical bits.
    const int L = Qt::AlignLeft, R = Qt::AlignRight, C = Qt::AlignCenter;
    // hdrH 24, skH 30: the lower bar row 226, r = 45, clockBase 238; the notes shift by 24.
    QTest::newRow("Up") << EverythingOn + "BarPosition = Up\n"
                        << QByteArray() << row(10) << 10 << 238 - 24
                        << QVariantMap { { "iconTextLabel", QPoint(20, 50) },
                               { "arrowImage1", QPoint(6, 20) }, { "arrowImage2", QPoint(227, 20) },
                               { "notesLabel", QRect(30, 24 + 242, 200, 26) },
                               { "sysInfoLabel1", QPoint(8, 218) },
                               { "sysInfoLabel2", QPoint(8, 194) },
                               { "sysInfoLabel3", QRect(8, 170, 130, -1) },
                               { "dateLabel", QPoint(130, 218) },
                               { "timeLabel", QPoint(130, 194) } }
                        << QVariantMap { { "iconTextLabel", C }, { "notesLabel", L },
                               { "sysInfoLabel1", L }, { "dateLabel", R }, { "timeLabel", R } };
    // Text is stacked downwards from 30 in steps of 24, here 30, 54 and 78, whereas the upper bar
    // stacks it upwards from 218. The name label stands above the bar, at 226 - 36 = 190, and the
    // arrows at 226 + 10 = 236.
    QTest::newRow("Down")
        << EverythingOn + "BarPosition = Down\n"
        << QByteArray() << row(226) << 226 << 6 + 24
        << QVariantMap { { "iconTextLabel", QPoint(20, 190) }, { "arrowImage1", QPoint(6, 236) },
               { "arrowImage2", QPoint(227, 236) }, { "notesLabel", QRect(30, 24 + 6, 200, 26) },
               { "sysInfoLabel1", QPoint(8, 30) }, { "sysInfoLabel2", QPoint(8, 54) },
               { "sysInfoLabel3", QRect(8, 78, 130, -1) }, { "dateLabel", QPoint(130, 30) },
               { "timeLabel", QPoint(130, 54) } }
        << QVariantMap { { "iconTextLabel", C }, { "notesLabel", L }, { "sysInfoLabel3", L },
               { "dateLabel", R }, { "timeLabel", R } };
    // Text moves to the right, away from the bar. The system info lines differ in x and width but
    // share their right edge: 112 + 120 and 102 + 130 are both 232. Date and time follow below
    // them, at 104 and 128.
    QTest::newRow("Left") << EverythingOn + "BarPosition = Left\n"
                          << QByteArray() << column(10, { 30, 75, 120, 165, 210 }) << 30 << 6 + 24
                          << QVariantMap { { "iconTextLabel", QPoint(55, 124) },
                                 { "arrowImage1", QPoint(20, 10) },
                                 { "arrowImage2", QPoint(20, 249) },
                                 { "notesLabel", QRect(90, 24 + 6, 120, 26) },
                                 { "sysInfoLabel1", QRect(112, 30, 120, 26) },
                                 { "sysInfoLabel2", QRect(112, 54, 120, 26) },
                                 { "sysInfoLabel3", QRect(102, 78, 130, 26) },
                                 { "dateLabel", QPoint(130, 74 + 6 + 24) },
                                 { "timeLabel", QPoint(130, 74 + 6 + 24 + 24) } }
                          << QVariantMap { { "iconTextLabel", L }, { "notesLabel", R },
                                 { "sysInfoLabel1", R }, { "dateLabel", R }, { "timeLabel", R } };
    // Mirrors the left bar: text starts at x 8 and is aligned left, and the arrows stand at 200 +
    // 10 = 210. The name label has a negative x and is aligned right, so its text ends beside the
    // bar.
    QTest::newRow("Right") << EverythingOn + "BarPosition = Right\n"
                           << QByteArray() << column(200, { 30, 75, 120, 165, 210 }) << 30 << 6 + 24
                           << QVariantMap { { "iconTextLabel", QPoint(-15, 130) },
                                  { "arrowImage1", QPoint(210, 10) },
                                  { "arrowImage2", QPoint(210, 249) },
                                  { "notesLabel", QRect(30, 24 + 6, 120, 26) },
                                  { "sysInfoLabel1", QRect(8, 30, 120, 26) },
                                  { "sysInfoLabel2", QRect(8, 54, 120, 26) },
                                  { "sysInfoLabel3", QRect(8, 78, 130, 26) },
                                  { "dateLabel", QPoint(8, 104) }, { "timeLabel", QPoint(8, 128) } }
                           << QVariantMap { { "iconTextLabel", R }, { "notesLabel", L },
                                  { "sysInfoLabel2", L }, { "dateLabel", L }, { "timeLabel", L } };
    // Without notes nothing is taken off the clock base, so ClockPos stays 238 and the date has
    // the lowest row, 271 + 1 - 30 = 242. Without system info the date stands on the left at x 8
    // instead of 130.
    QTest::newRow("Up, analog clock with date, no sysinfo")
        << QByteArray("[AM]\nClock = Analog\nDate = Yes\n") << QByteArray() << row(10) << 10 << 238
        << QVariantMap { { "dateLabel", QPoint(8, 242) }, { "timeLabel", Parked },
               { "sysInfoLabel1", Parked }, { "notesLabel", QRect(321, 321, 10, 10) } }
        << QVariantMap { { "dateLabel", L } };
    // The slots take the skin's own places, but barTop and ClockPos still follow from Icons =
    // Bottom: 226 and 6 + 24, the same as for the standard lower bar. Notes are given in window
    // coordinates, so the skin's Top of 14 becomes 38. Time has no Align entry and is expected on
    // the left.
    QTest::newRow("skin")
        << QByteArray() << FullSkin
        << QList<QPoint> { { 1, 11 }, { 2, 12 }, { 3, 13 }, { 4, 14 }, { 5, 15 } } << 226 << 6 + 24
        << QVariantMap { { "iconTextLabel", QPoint(40, 100) }, { "arrowImage1", QPoint(7, 8) },
               { "arrowImage2", QPoint(207, 208) }, { "notesLabel", QRect(12, 24 + 14, 180, 40) },
               { "sysInfoLabel1", QRect(20, 60, 120, 26) },
               { "sysInfoLabel2", QRect(21, 80, 120, 26) },
               { "sysInfoLabel3", QRect(22, 100, 120, 26) }, { "dateLabel", QPoint(10, 150) },
               { "timeLabel", QPoint(120, 160) }, { "albumArtImage", QPoint(184, 120) } }
        << QVariantMap { { "iconTextLabel", L }, { "notesLabel", C }, { "sysInfoLabel1", L },
               { "sysInfoLabel2", R }, { "dateLabel", R }, { "timeLabel", L } };
}

void TestLayout::places()
{
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, skin);
    QFETCH(QList<QPoint>, slotsAt);
    QFETCH(int, top);
    QFETCH(int, clockPos);
    QFETCH(QVariantMap, places);
    QFETCH(QVariantMap, alignments);

    // An empty config leaves the file to selectSkin(), which sets its keys there. An empty skin
    // means the standard layout.
    if (!config.isEmpty())
        QVERIFY(m_phone->write(Config, config));
    if (!skin.isEmpty())
        writeSkin(skin);
    makeScreen();

    QCOMPARE(desk.layoutDone, 1);
    QCOMPARE(slotPlaces(), slotsAt);
    QCOMPARE(desk.barTop, top);
    QCOMPARE(clockPosWritten(), clockPos);
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        QWidget *widget = element<QWidget>(it.key().toLatin1().constData());
        QVERIFY(widget);
        if (it.value().typeId() == QMetaType::QPoint) {
            QCOMPARE(widget->pos(), it.value().toPoint());
            continue;
        }
        QRect expected = it.value().toRect();
        // A side of -1 is left unchecked. For QRect(8, 170, 130, -1) the position (8, 170) and the
        // width 130 are compared, and the height may be anything.
        if (expected.width() == -1 || expected.height() == -1) {
            QCOMPARE(widget->pos(), expected.topLeft());
            if (expected.width() != -1)
                QCOMPARE(widget->width(), expected.width());
            if (expected.height() != -1)
                QCOMPARE(widget->height(), expected.height());
            continue;
        }
        QCOMPARE(widget->geometry(), expected);
    }
    for (auto it = alignments.cbegin(); it != alignments.cend(); ++it) {
        ZLabel *label = element<ZLabel>(it.key().toLatin1().constData());
        QVERIFY(label);
        // The mask drops flags such as word wrap, which say nothing about the place of the text. A
        // label expected to be just left aligned fails if it also has a vertical flag.
        QCOMPARE(label->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask),
            it.value().toInt());
    }
    if (skin.isEmpty()) {
        // The standard layout styles its labels in the theme's size (capped) and outline.
        ZLabel *date = element<ZLabel>("dateLabel");
        // The theme asks for 20, so 16 shows that the limit was applied and not merely that the
        // size was read.
        QCOMPARE(desk.skinFontSize, 16);
        QCOMPARE(date->font().pixelSize(), 16);
        QVERIFY(date->hasOutline());
        QCOMPARE(date->outlineColor(), QColor(ThemeOutline));
        QCOMPARE(date->fontColor(), QColor(ThemeText));
    } else {
        QCOMPARE(desk.selectedIconSize, 44);
        // The array counts from 0, so Icon2size is at index 1. The skin has no Icon3size, and the
        // next line expects the default of 30 for it.
        QCOMPARE(desk.iconSize[1], 22);
        QCOMPARE(desk.iconSize[2], 30);
        QCOMPARE(desk.albumArtWidth, 48);
        QCOMPARE(desk.albumArtHeight, 40);
        QCOMPARE(element<ZLabel>("notesLabel")->numLines(), 2);
        QCOMPARE(element<ZLabel>("notesLabel")->leading(), 3);
        QCOMPARE(element<ZLabel>("dateLabel")->font().pixelSize(), 11);
        // [TEXTTIME] gives no TextSize, so 12 is the default for the time in a skin. It does not
        // come from the theme, whose size would be 16.
        QCOMPARE(element<ZLabel>("timeLabel")->font().pixelSize(), 12);
        // The name label's size defaults to the theme's.
        QCOMPARE(element<ZLabel>("iconTextLabel")->font().pixelSize(), 16);
    }
}

void TestLayout::iconTextLeftZero()
{
    // Left = 0 counts as no place given. The whole standard place (20, 190) is used and Top = 100
    // has no effect, yet the name text stays switched on.
    writeSkin("[SCREEN]\nIcons = Bottom\nIconText = Yes\n[ICONTEXT]\nLeft = 0\nTop = 100\n");
    makeScreen();
    QCOMPARE(element<ZLabel>("iconTextLabel")->pos(), QPoint(20, 226 - 36));
    QCOMPARE(desk.iconTextEnabled, QStringLiteral("Yes"));
}

void TestLayout::arrows_data()
{
    QTest::addColumn<QByteArray>("showArrow");
    QTest::addColumn<QPoint>("arrow1");
    QTest::addColumn<QPoint>("arrow2");
    // Without the key the skin's arrow coordinates are ignored, although the skin in arrows()
    // contains them. Only an exact Yes brings them into use.
    QTest::newRow("absent: standard") << QByteArray() << QPoint(6, 236) << QPoint(227, 236);
    QTest::newRow("No: parked") << QByteArray("No") << Parked << Parked;
    QTest::newRow("Yes: the skin's") << QByteArray("Yes") << QPoint(7, 8) << QPoint(207, 208);
    // The comparison is case-sensitive: "no" is neither Yes nor No, so the arrows get their
    // standard places instead of being parked.
    QTest::newRow("other: standard") << QByteArray("no") << QPoint(6, 236) << QPoint(227, 236);
}

void TestLayout::arrows()
{
    QFETCH(QByteArray, showArrow);
    QFETCH(QPoint, arrow1);
    QFETCH(QPoint, arrow2);
    QByteArray skin = "[SCREEN]\nIcons = Bottom\n[ICONS]\nArrow1left = 7\nArrow1top = 8\n"
                      "Arrow2left = 207\nArrow2top = 208\n";
    if (!showArrow.isEmpty())
        skin += "ShowArrow = " + showArrow + "\n";
    writeSkin(skin);
    // Must come before makeScreen(), since the warning is given while the screen reads the skin.
    if (showArrow == "no")
        TestMain::expectWarning(qPrintable(
            appDirectory() + "screen/t1/settings.cfg:8: [ICONS] ShowArrow: 'no' is not"));
    makeScreen();
    QCOMPARE(element<ZImage>("arrowImage1")->pos(), arrow1);
    QCOMPARE(element<ZImage>("arrowImage2")->pos(), arrow2);
}

void TestLayout::textStyleRule_data()
{
    QTest::addColumn<int>("color2");
    QTest::addColumn<bool>("outline");
    QTest::newRow("-1: no outline") << -1 << false;
    QTest::newRow("black outline") << 0 << true;
    QTest::newRow("colour outline") << 0x123456 << true;
    // Only -1 turns the outline off; other negative numbers are still colours. As a QRgb, -2 is
    // 0xfffffffe, which without its alpha is (255, 255, 254).
    QTest::newRow("-2 is a colour") << -2 << true;
}

void TestLayout::textStyleRule()
{
    QFETCH(int, color2);
    QFETCH(bool, outline);
    // The rule is called directly, without a screen: text colour, outline colour or -1, then the
    // pixel size.
    const TextStyle::Style style = TextStyle::decide(0x00ff00, color2, 9);
    QCOMPARE(style.outline, outline);
    QCOMPARE(style.textColor, QColor(0, 255, 0));
    QCOMPARE(style.pixelSize, 9);
    if (outline)
        QCOMPARE(style.outlineColor, QColor::fromRgb(QRgb(color2)));
}

// After a theme change the next clock refresh shows the labels in the new theme's style.
void TestLayout::themeChangeRestyles()
{
    // The labels checked below must be switched on, which EverythingOn does.
    m_phone->write("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg", EverythingOn);
    makeScreen();
    // 65280 is 0x00ff00 and 16776960 is 0xffff00, both different from the first theme's colours.
    // The size 12 is below the limit of 16 and is expected unchanged.
    m_phone->write("/night/phone_p.ini",
        "[Font_DigitalClockStd]\nColor = 65280\nOutlineColor = 16776960\n"
        "[Font_IdleStatusStd]\nSize = 12\n");
    m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /night\n");
    // Called directly, so the test does not wait for a timer. The layout is already done by now,
    // so the new style must arrive without laying the desktop out again.
    m_screen->Clocktick();
    for (const char *name :
        { "timeLabel", "dateLabel", "notesLabel", "iconTextLabel", "sysInfoLabel1" }) {
        const ZLabel *label = element<ZLabel>(name);
        QCOMPARE(label->fontColor(), QColor(0, 255, 0));
        QVERIFY(label->hasOutline());
        QCOMPARE(label->outlineColor(), QColor(255, 255, 0));
        QCOMPARE(label->font().pixelSize(), 12);
    }
}

// A skin time in Color1 without outline is drawn with no pixel of the theme's outline colour;
// the same label with the theme's outline has some.
void TestLayout::outlineOff()
{
    // Color2 = -1 is the skin's way to ask for no outline, by the rule that textStyleRule()
    // checks.
    writeSkin("[SCREEN]\nShowTime = Yes\n[TEXTTIME]\nLeft = 10\nTop = 10\nColor1 = 65280\n"
              "Color2 = -1\nTextSize = 20\n");
    makeScreen();
    ZLabel *time = element<ZLabel>("timeLabel");
    QVERIFY(time);
    QVERIFY(!time->hasOutline());
    QCOMPARE(time->fontColor(), QColor(0, 255, 0));
    // The limit of 16 applies to the theme's size; a size that the skin itself names is used as it
    // is.
    QCOMPARE(time->font().pixelSize(), 20);
    // Fixed text and a fixed size give the label enough to draw, whatever the time is when the
    // test runs.
    time->setText("88:88");
    time->resize(100, 40);
    QVERIFY(pixelsOf(time, QColor(0, 255, 0)) > 0);
    QCOMPARE(pixelsOf(time, QColor(ThemeOutline)), 0);

    // The counter-check: the same label and text now do show the colour, so the zero above means
    // that no outline was drawn and not that pixelsOf() failed to find it.
    time->setOutline(true, QColor(ThemeOutline), QColor(0, 255, 0));
    QVERIFY(pixelsOf(time, QColor(ThemeOutline)) > 0);
}

void TestLayout::secondLayoutMovesNothing()
{
    QVERIFY(m_phone->write(Config, EverythingOn + "BarPosition = Up\n"));
    makeScreen();
    const QList<QPoint> slotsBefore = slotPlaces();
    QHash<QString, QRect> before;
    // Widgets are looked up again by name after the second call, so those without a name are left
    // out.
    const QList<QWidget *> widgets = m_screen->findChildren<QWidget *>();
    for (QWidget *w : widgets)
        if (!w->objectName().isEmpty())
            before.insert(w->objectName(), w->geometry());

    // Both changes would show if the layout ran again: the slots would go to the left, and the 1
    // would be overwritten by the computed ClockPos.
    m_phone->config("AM", "BarPosition", "Left");
    m_phone->config("AM", "ClockPos", "1");
    m_screen->CheckPositions();

    QCOMPARE(slotPlaces(), slotsBefore);
    // Still the old value, although the file now says Left: the second call does not take the
    // position from the file.
    QCOMPARE(desk.barPosition, QStringLiteral("Up"));
    QCOMPARE(clockPosWritten(), 1);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(element<QWidget>(it.key().toLatin1().constData())->geometry(), it.value());
    // Only the flags of step one are cleared.
    QCOMPARE(desk.showTextTime, 0);
    QCOMPARE(desk.showTextDate, 0);

    // The screen options lay the desktop out again.
    screenOptions();
    // Left was written before CheckPositions() but takes effect only here, when the screen options
    // have closed.
    QCOMPARE(desk.barPosition, QStringLiteral("Left"));
    QCOMPARE(slotPlaces(), column(10, { 30, 75, 120, 165, 210 }));
    // The bar's reload runs the layout's first step again, which clears the flag; the label
    // keeps the place the full layout gave it.
    QVERIFY(element<ZLabel>("timeLabel")->pos() != QPoint(321, 321));
    QCOMPARE(element<ZLabel>("iconTextLabel")->pos(), QPoint(55, 124));
}

void TestLayout::notesMoveClockArea_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<int>("clockPos");
    QTest::addColumn<int>("timeY");
    QTest::addColumn<int>("dateY");
    // Up: ClockPos = clockBase - notesOffset; time y = 271 + 1 - skH - notesOffset.
    QTest::newRow("notes") << "Yes" << 238 - 24 << 218 << 218;
    // By the formula above, 271 + 1 - 30 = 242; with notes, 24 less gives 218. Time and date share
    // one row, at x 130 and x 8, so both y values are equal.
    QTest::newRow("no notes") << "No" << 238 << 242 << 242;
}

void TestLayout::notesMoveClockArea()
{
    QFETCH(QString, notes);
    QFETCH(int, clockPos);
    QFETCH(int, timeY);
    QFETCH(int, dateY);
    QVERIFY(m_phone->write(Config, "[AM]\nClock = Digital\nDate = Yes\nBarPosition = Up\n"));
    // Set after the whole file is written, so that the two rows differ in this one key.
    m_phone->config("AM", "Notes", notes);
    makeScreen();
    // The base is the same in both rows. The notes change only the ClockPos derived from it.
    QCOMPARE(desk.clockPosBase, 238);
    QCOMPARE(clockPosWritten(), clockPos);
    QCOMPARE(element<ZLabel>("timeLabel")->pos(), QPoint(130, timeY));
    QCOMPARE(element<ZLabel>("dateLabel")->pos(), QPoint(8, dateY));
}

// A position outside the four keeps the previous bar, and the notes fall back to (0, 0).
void TestLayout::unknownBarPosition()
{
    QVERIFY(m_phone->write(Config, "[AM]\nNotes = Yes\nBarPosition = Left\n"));
    makeScreen();
    // Taken from the left bar before the change, so that the test can show they were kept and not
    // computed again.
    const QPoint arrow2 = element<ZImage>("arrowImage2")->pos();
    const QPoint iconText = element<ZLabel>("iconTextLabel")->pos();
    QCOMPARE(clockPosWritten(), 30);

    m_phone->config("AM", "BarPosition", "Middle");
    screenOptions();
    // The unknown text is stored as it was read, while the slots and barTop below keep the values
    // of the left bar.
    QCOMPARE(desk.barPosition, QStringLiteral("Middle"));
    QCOMPARE(slotPlaces(), column(10, { 30, 75, 120, 165, 210 }));
    QCOMPARE(desk.barTop, 30);
    QCOMPARE(element<ZImage>("arrowImage2")->pos(), arrow2);
    QCOMPARE(element<ZLabel>("iconTextLabel")->pos(), iconText);
    QCOMPARE(clockPosWritten(), 30);
    // (0, 0) on the panel is (0, 24) in the window, because the header's height is added. The size
    // is still set, to 200 x 26.
    QCOMPARE(element<ZLabel>("notesLabel")->geometry(), QRect(0, 24, 200, 26));
}

// The skins we ship, laid out as their settings say.
void TestLayout::shippedSkins_data()
{
    // The expected places repeat what the settings under data/screen say, so a change to one of
    // those skins needs the same change in its row.
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QList<QPoint>>("slotsAt");
    QTest::addColumn<QVariantMap>("places");
    QTest::addColumn<QVariantMap>("outline"); // label -> has its outline

    QTest::newRow("01 digits") << "01" << row(226)
                               << QVariantMap { { "iconTextLabel", QPoint(20, 178) },
                                      { "notesLabel", QRect(20, 24 + 22, 200, 26) },
                                      { "arrowImage1", QPoint(6, 236) }, { "dateLabel", Parked },
                                      { "timeLabel", Parked }, { "sysInfoLabel1", Parked },
                                      { "albumArtImage", Parked } }
                               << QVariantMap { { "notesLabel", true }, { "iconTextLabel", true } };
    // Icons at the top: the slots are at y 10. This skin uses no notes and no time text, so the
    // notes label keeps its 10 x 10 size and both stay parked.
    QTest::newRow("02 values") << "02" << row(10)
                               << QVariantMap { { "iconTextLabel", QPoint(20, 38) },
                                      { "dateLabel", QPoint(70, 160) },
                                      { "sysInfoLabel1", QRect(14, 206, 120, 26) },
                                      { "sysInfoLabel2", QRect(14, 222, 120, 26) },
                                      { "sysInfoLabel3", QRect(14, 238, 120, 26) },
                                      { "notesLabel", QRect(321, 321, 10, 10) },
                                      { "timeLabel", Parked } }
                               << QVariantMap { { "sysInfoLabel1", false }, { "dateLabel", true } };
    // The arrows are one pixel off their standard places (6, 236) and (227, 236), which shows that
    // the skin's own coordinates are used.
    QTest::newRow("03 analog") << "03" << row(226)
                               << QVariantMap { { "iconTextLabel", QPoint(20, 166) },
                                      { "dateLabel", QPoint(70, 101) },
                                      { "albumArtImage", QPoint(184, 160) },
                                      { "arrowImage1", QPoint(5, 237) },
                                      { "arrowImage2", QPoint(228, 237) }, { "timeLabel", Parked } }
                               << QVariantMap { { "dateLabel", false }, { "iconTextLabel", true } };
}

void TestLayout::shippedSkins()
{
    QFETCH(QString, skin);
    QFETCH(QList<QPoint>, slotsAt);
    QFETCH(QVariantMap, places);
    QFETCH(QVariantMap, outline);

    // The whole skin, its pictures too, as the program directory holds it.
    QVERIFY(TestSupport::copyTree(QStringLiteral(SORBENIX_SOURCE_DIR "/data/screen/") + skin,
        appDirectory() + "screen/" + skin, TestSupport::Links::Keep));
    // The copy must be complete before the skin is selected and the screen is built, as for
    // writeSkin().
    selectSkin(skin);
    makeScreen();

    QCOMPARE(desk.selectedSkin, skin);
    QCOMPARE(slotPlaces(), slotsAt);
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        QWidget *widget = element<QWidget>(it.key().toLatin1().constData());
        QVERIFY(widget);
        if (it.value().typeId() == QMetaType::QPoint)
            QCOMPARE(widget->pos(), it.value().toPoint());
        else
            QCOMPARE(widget->geometry(), it.value().toRect());
    }
    for (auto it = outline.cbegin(); it != outline.cend(); ++it)
        QCOMPARE(
            element<ZLabel>(it.key().toLatin1().constData())->hasOutline(), it.value().toBool());
}

// Choosing another bar position in the dialog moves the bar as soon as the dialog closes.
void TestLayout::screenOptionsMoveTheBar()
{
    QVERIFY(m_phone->write(Config, "[AM]\nBarPosition = Up\n"));
    makeScreen();
    // The other tests leave the screen hidden. It is shown here because the last check asks for
    // the active window.
    m_screen->show();
    QCOMPARE(slotPlaces(), row(10));
    screenOptions([] {
        using namespace DialogDriver;
        // The shortcut-bar page (third row), its bar position (third row), "Left".
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        // Registered before the Return below that opens the list, because the handler has to be
        // waiting when the list appears.
        whenShown<ZSingleSelectDlg>([](ZSingleSelectDlg *choice) {
            // Index 0 is the current position, Up. Two steps down from it reach index 2, Left, so
            // the key presses depend on the order of the list.
            QCOMPARE(choice->getCheckedItemIndex(), 0);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            press(Qt::Key_Return);
        });
        press(Qt::Key_Return);
    });
    // Read from the file and then from desk: the choice must be saved and also be in use without
    // building a new screen.
    QCOMPARE(ZConfig(m_phone->path(Config), false).readEntry("AM", "BarPosition"),
        QStringLiteral("Left"));
    QCOMPARE(desk.barPosition, QStringLiteral("Left"));
    QCOMPARE(slotPlaces(), column(10, { 30, 75, 120, 165, 210 }));
    // Compares the widget itself, since slotPlaces() knows only the stored numbers.
    QCOMPARE(element<ZImage>("slotImage1")->pos(), QPoint(10, 30));
    // The desktop has the keys again.
    QTRY_COMPARE(QApplication::activeWindow(), m_screen.get());
}

// The class has Q_OBJECT but is defined in a .cpp file, so its generated moc code has to be
// included at the end, after the class.
DESKTOP_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
