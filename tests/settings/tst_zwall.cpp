// The wallpaper options: the rows of each kind, the kind, interval and skin choosers, and the
// pickers each row opens, with the rows built again and the row acted on current.

#include "../support/dialogdriver.h"
#include "settingsfixture.h"
#include "zbrowser2.h"
#include "zbrowser3.h"
#include "zlabel.h"
#include "zlistboxitem.h"
#include "znummodule.h"
#include "znumpickerdlg.h"
#include "zsingleselectdlg.h"
#include "zwall.h"

using namespace SettingsFixture;
using DialogDriver::press;
using DialogDriver::whenShown;

namespace {

// Each row as "label|value".
QStringList rows(const ZListBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        const ZListBoxItem *row = list->item(i);
        // Column 1 holds both texts, the label as sub-item 0 and the value as sub-item 1. An empty
        // value keeps the bar, so such a row reads "IMAGE|".
        texts << row->getSubItemText(1, 0) + '|' + row->getSubItemText(1, 1);
    }
    return texts;
}

// Collects the labels in list order, so a comparison checks the order of the choices as well as
// their texts.
QStringList choiceTexts(const ZSingleSelectDlg *choice)
{
    QStringList texts;
    for (int i = 0; i < choice->getListBox()->count(); ++i)
        texts << choice->getListBox()->item(i)->getSubItemText(1, 0);
    return texts;
}

// Creates the settings file of one skin under "screen/". The path is joined without a slash in
// front of "screen/", so appDirectory() has to end in one. Callers check the result, because a
// skin that was not written would change which rows the dialog shows.
bool writeSkin(const QString &name, const QByteArray &settings)
{
    return writeFile(appDirectory() + "screen/" + name + "/settings.cfg", settings);
}

// Settings of a skin that has the changer on. With such a skin in use the Wallclock kind shows the
// folder and interval rows too, after THEME, as rows 2 and 3.
const QByteArray Changer = "[SCREEN]\nWallchanger = Yes\n";

} // namespace

class TestZWall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rowsPerKind_data();
    void rowsPerKind();
    void baseName_data();
    void baseName();
    void kindChooser_data();
    void kindChooser();
    void intervalChooser_data();
    void intervalChooser();
    void skinChooser();
    void unreadableSkinFolder();
    void pickers_data();
    void pickers();

private:
    // Made by init() and dropped by cleanup(), so that one data row does not see the settings
    // another one stored.
    std::unique_ptr<Phone> m_phone;
};

// Qt Test runs this before each data row. The skins are removed as well, because a skin "01" left
// by an earlier row would decide about the changer rows of a later one; unreadableSkinFolder()
// also relies on the folder being gone.
void TestZWall::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    QDir(appDirectory() + "screen").removeRecursively();
}

// Runs after a failed row too, since a failing QVERIFY or QCOMPARE in the test function merely
// returns from it.
void TestZWall::cleanup()
{
    m_phone.reset();
}

void TestZWall::rowsPerKind_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("skin01"); // settings of skin "01"; null: none
    QTest::addColumn<QStringList>("expected");
    // Entries 1 and 2 are used again in the Wallclock cases below, where the same folder and
    // interval rows follow the THEME row.
    const QStringList defaults
        = { "WALLTYPE|WALLCHANGER", "WALLPATH|/mmc/mmca1/Images", "TIMETEXT|5 MINUTES" };
    QTest::newRow("no kind") << QByteArray("[AM]\n") << QByteArray()
                             << QStringList { "WALLTYPE|DEFAULT" };
    QTest::newRow("Default") << QByteArray("[AM]\nWalltype = Default\n") << QByteArray()
                             << QStringList { "WALLTYPE|DEFAULT" };
    // A kind the dialog does not know shows an empty value and brings no further rows.
    QTest::newRow("an unknown kind")
        << QByteArray("[AM]\nWalltype = Tiles\n") << QByteArray() << QStringList { "WALLTYPE|" };
    QTest::newRow("Animate without a file")
        << QByteArray("[AM]\nWalltype = Animate\n") << QByteArray()
        << QStringList { "WALLTYPE|ANIMATE", "IMAGE|" };
    QTest::newRow("Animate: the file's name")
        << QByteArray("[AM]\nWalltype = Animate\nAnimationImage = /mmc/a/dance.gif\n")
        << QByteArray() << QStringList { "WALLTYPE|ANIMATE", "IMAGE|dance.gif" };
    // The row shows what BaseName() makes of the stored text, and a name without a slash gives an
    // empty one.
    QTest::newRow("Animate: a name without a folder")
        << QByteArray("[AM]\nWalltype = Animate\nAnimationImage = dance.gif\n") << QByteArray()
        << QStringList { "WALLTYPE|ANIMATE", "IMAGE|" };
    QTest::newRow("Wallchanger defaults")
        << QByteArray("[AM]\nWalltype = Wallchanger\n") << QByteArray() << defaults;
    QTest::newRow("Wallchanger set")
        << QByteArray("[AM]\nWalltype = Wallchanger\nWallpath = /mmc/p\nWallinterval = 12\n")
        << QByteArray()
        << QStringList { "WALLTYPE|WALLCHANGER", "WALLPATH|/mmc/p", "TIMETEXT|12 MINUTES" };
    QTest::newRow("Wallclock, a skin with the changer")
        << QByteArray("[AM]\nWalltype = Wallclock\nWallclockSelected = 01\n") << Changer
        << QStringList { "WALLTYPE|WALLCLOCK", "THEME|01", defaults[1], defaults[2] };
    QTest::newRow("Wallclock, a skin without it")
        << QByteArray("[AM]\nWalltype = Wallclock\nWallclockSelected = 01\n")
        << QByteArray("[SCREEN]\nWallchanger = No\n")
        << QStringList { "WALLTYPE|WALLCLOCK", "THEME|01" };
    // Skin 01 has the changer but 02 is the one selected, so the changer rows must stay away: the
    // settings of another skin do not count once a skin is named.
    QTest::newRow("Wallclock, a skin without settings")
        << QByteArray("[AM]\nWalltype = Wallclock\nWallclockSelected = 02\n") << Changer
        << QStringList { "WALLTYPE|WALLCLOCK", "THEME|02" };
    QTest::newRow("Wallclock, no skin named: skin 01 decides")
        << QByteArray("[AM]\nWalltype = Wallclock\n") << Changer
        << QStringList { "WALLTYPE|WALLCLOCK", "THEME|", defaults[1], defaults[2] };
}

void TestZWall::rowsPerKind()
{
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, skin01);
    QFETCH(QStringList, expected);
    QVERIFY(m_phone->write(Config, config));
    // A default-constructed QByteArray is null, while an empty but present file would be empty and
    // not null. Testing isNull() keeps "no skin at all" apart from "a skin with empty settings".
    if (!skin01.isNull())
        QVERIFY(writeSkin("01", skin01));
    // The dialog is built after the files are written, and its rows are read without showing it,
    // so the constructor alone must have filled the list.
    ZWall dialog;
    QCOMPARE(dialog.getMainWidgetTitle(), QStringLiteral("WALL"));
    QCOMPARE(rows(dialog.findChild<ZListBox *>()), expected);
}

void TestZWall::baseName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // The name is what follows the last slash: "/mmc/a/dance.gif" gives "dance.gif", and "/mmc/a/"
    // leaves nothing. Without a slash, as in "dance.gif" or "-", the result is empty, not the
    // whole text.
    QTest::newRow("a path") << "/mmc/a/dance.gif"
                            << "dance.gif";
    QTest::newRow("no folder") << "dance.gif"
                               << "";
    QTest::newRow("the default") << "-"
                                 << "";
    QTest::newRow("a folder") << "/mmc/a/"
                              << "";
}

void TestZWall::baseName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ZWall::BaseName(path), name);
}

// The choices are numbered 0 Default, 1 Wallchanger, 2 Wallclock. Animate is not among them, so
// with it stored no row is marked (-1), and cancelling must leave it stored.
void TestZWall::kindChooser_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("marked"); // the row marked and highlighted when it opens
    QTest::addColumn<int>("choose"); // -1: cancelled
    QTest::addColumn<QString>("kind");
    QTest::newRow("changer") << "Animate" << -1 << 1 << "Wallchanger";
    QTest::newRow("skin") << "Animate" << -1 << 2 << "Wallclock";
    QTest::newRow("theme wallpaper") << "Animate" << -1 << 0 << "Default";
    QTest::newRow("cancelled: Animate kept") << "Animate" << -1 << -1 << "Animate";
    QTest::newRow("the changer stored, kept") << "Wallchanger" << 1 << 1 << "Wallchanger";
    QTest::newRow("the skin stored, cancelled") << "Wallclock" << 2 << -1 << "Wallclock";
}

void TestZWall::kindChooser()
{
    QFETCH(QString, stored);
    QFETCH(int, marked);
    QFETCH(int, choose);
    QFETCH(QString, kind);
    QVERIFY(m_phone->write(Config, "[AM]\nWalltype = " + stored.toUtf8() + "\n"));
    QVERIFY(writeSkin("01", "[SCREEN]\n"));
    ZWall dialog;
    auto *list = dialog.findChild<ZListBox *>();
    list->setCurrentItem(0);
    // The handler is set up before brClicked() opens the chooser. The checks after brClicked()
    // rely on the chooser having been answered by the time it returns.
    whenShown<ZSingleSelectDlg>([&](ZSingleSelectDlg *choice) {
        QCOMPARE(choice->title(), QStringLiteral("WALLTYPE"));
        QCOMPARE(choiceTexts(choice), QStringList({ "DEFAULT", "WALLCHANGER", "WALLCLOCK" }));
        QCOMPARE(choice->getCheckedItemIndex(), marked);
        // With nothing marked, which row is highlighted is left open; with a mark, the highlight
        // has to sit on the same row.
        if (marked >= 0)
            QCOMPARE(choice->getListBox()->currentItem(), marked);
        if (choose < 0) {
            press(Ezx::Keys::Cancel);
            return;
        }
        choice->getListBox()->setCurrentItem(choose);
        press(Qt::Key_Return);
    });
    dialog.brClicked();
    QCOMPARE(m_phone->config("AM", "Walltype"), kind);
    // The shown value is the stored kind in capitals, "Wallclock" becoming "WALLCLOCK". value(0)
    // gives an empty string if the list came back empty, so that case fails the comparison and
    // does not crash.
    QCOMPARE(rows(list).value(0), "WALLTYPE|" + kind.toUpper());
    // Another kind can bring other rows, so the list is built again; the row the user acted on
    // must be current afterwards.
    QCOMPARE(list->currentItem(), 0);
}

void TestZWall::intervalChooser_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("set"); // the number the user leaves; -1: cancelled
    QTest::addColumn<QString>("written");
    const QByteArray changer = "[AM]\nWalltype = Wallchanger\n";
    QTest::newRow("none stored: 5") << changer << 2 << 5 << 5 << "5";
    QTest::newRow("stored 12, 300 set") << changer + "Wallinterval = 12\n"
                                        << 2 << 12 << 300 << "300";
    // The user's number is held within 1 to 300: 301 is stored as 300, and 0 as 1.
    QTest::newRow("above the maximum") << changer << 2 << 5 << 301 << "300";
    QTest::newRow("below the minimum") << changer << 2 << 5 << 0 << "1";
    QTest::newRow("cancelled") << changer + "Wallinterval = 12\n" << 2 << 12 << -1 << "12";
    // With the skin's changer the rows are WALLTYPE, THEME, WALLPATH, TIMETEXT, so the interval is
    // at index 3 and not 2.
    QTest::newRow("the skin's changer: the fourth row")
        << QByteArray("[AM]\nWalltype = Wallclock\nWallclockSelected = 01\n") << 3 << 5 << 7 << "7";
}

void TestZWall::intervalChooser()
{
    QFETCH(QByteArray, config);
    QFETCH(int, row);
    QFETCH(int, start);
    QFETCH(int, set);
    QFETCH(QString, written);
    QVERIFY(m_phone->write(Config, config));
    QVERIFY(writeSkin("01", Changer));
    ZWall dialog;
    auto *list = dialog.findChild<ZListBox *>();
    list->setCurrentItem(row);
    // In the cancelled case the stored 12 is also the expected 12, so the later checks would pass
    // even if no picker had opened. This flag makes that a failure.
    bool asked = false;
    whenShown<ZNumPickerDlg>([&](ZNumPickerDlg *picker) {
        asked = true;
        ZNumModule *number = picker->getNumModule();
        QCOMPARE(picker->title(), QStringLiteral("TIMETEXT"));
        QCOMPARE(number->minValue(), 1);
        QCOMPARE(number->maxValue(), 300);
        QCOMPARE(number->value(), start);
        QCOMPARE(number->label()->text(), QStringLiteral("MINUTES"));
        if (set < 0) {
            // A failed check inside the handler leaves the handler alone, not the test function.
            // Cancel goes through the same press() as the other keys.
            press(Ezx::Keys::Cancel);
            return;
        }
        number->setValue(set);
        press(Qt::Key_Return);
    });
    dialog.brClicked();
    QVERIFY(asked);
    QCOMPARE(m_phone->config("AM", "Wallinterval", "5"), written);
    QCOMPARE(rows(list).value(row), "TIMETEXT|" + written + " MINUTES");
    QCOMPARE(list->currentItem(), row);
}

void TestZWall::skinChooser()
{
    QVERIFY(m_phone->write(Config, "[AM]\nWalltype = Wallclock\nWallclockSelected = 01\n"));
    // The names are written out of order on purpose of the check below: by character code '.'
    // (0x2E) comes before '0' (0x30), 'B' (0x42) and 'a' (0x61), so capitals sort ahead of small
    // letters.
    for (const char *skin : { "01", "B", "a", ".hidden" })
        QVERIFY(writeSkin(skin, "[SCREEN]\n"));
    // A plain file beside the skin folders, which must not be offered as a skin.
    QVERIFY(writeFile(appDirectory() + "screen/notes.txt", "not a skin"));
    ZWall dialog;
    auto *list = dialog.findChild<ZListBox *>();
    list->setCurrentItem(1);
    whenShown<ZSingleSelectDlg>([&](ZSingleSelectDlg *choice) {
        QCOMPARE(choice->title(), QStringLiteral("THEME"));
        // Folders only, hidden ones too, in plain text order; never "." or "..".
        QCOMPARE(choiceTexts(choice), QStringList({ ".hidden", "01", "B", "a" }));
        // The skin in use is marked, as in every chooser.
        QCOMPARE(choice->getCheckedItemIndex(), 1);
        QCOMPARE(choice->getListBox()->currentItem(), 1);
        // Index 2 is "B" in the sorted list, another skin than the one in use, so the setting and
        // the row both have to change.
        choice->getListBox()->setCurrentItem(2);
        press(Qt::Key_Return);
    });
    dialog.brClicked();
    QCOMPARE(m_phone->config("AM", "WallclockSelected"), QStringLiteral("B"));
    QCOMPARE(rows(list).value(1), QStringLiteral("THEME|B"));
    QCOMPARE(list->currentItem(), 1);
}

// init() removed the "screen" folder and no skin is written here, so there is nothing to list.
// Acting on the THEME row must then open no chooser and leave the settings file as it was, byte
// for byte.
void TestZWall::unreadableSkinFolder()
{
    QVERIFY(m_phone->write(Config, "[AM]\nWalltype = Wallclock\n"));
    ZWall dialog;
    auto *list = dialog.findChild<ZListBox *>();
    list->setCurrentItem(1);
    QVERIFY(!DialogDriver::cameUp<ZSingleSelectDlg>([&] { dialog.brClicked(); }));
    QCOMPARE(m_phone->read(Config), QByteArray("[AM]\nWalltype = Wallclock\n"));
}

void TestZWall::pickers_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("current"); // the row current afterwards
    QTest::addColumn<QString>("opensAt");
    // The folder picker stores the folder itself, the file picker the full path of the file.
    QTest::addColumn<QString>("written"); // after Select on /mmc/pics/one.gif
    const QByteArray changer = "[AM]\nWalltype = Wallchanger\n";
    const QByteArray animate = "[AM]\nWalltype = Animate\n";
    const QByteArray skin = "[AM]\nWalltype = Wallclock\nWallclockSelected = 01\n";
    const QString folder = QStringLiteral("/mmc/pics");
    const QString file = QStringLiteral("/mmc/pics/one.gif");
    QTest::newRow("changer folder, none yet") << changer << 1 << "ZBrowser2"
                                              << "Wallpath" << 1 << "/" << folder;
    QTest::newRow("changer folder, opened at it") << changer + "Wallpath = /mmc/pics\n"
                                                  << 1 << "ZBrowser2"
                                                  << "Wallpath" << 1 << folder << folder;
    // "/mmc/pics/old" is never created, but its parent is, through one.gif. The browser opens at
    // that parent instead of at the root.
    QTest::newRow("changer folder gone") << changer + "Wallpath = /mmc/pics/old\n"
                                         << 1 << "ZBrowser2"
                                         << "Wallpath" << 1 << folder << folder;
    QTest::newRow("animation") << animate << 1 << "ZBrowser3"
                               << "AnimationImage" << 1 << "/" << file;
    QTest::newRow("animation, opened at its folder")
        << animate + "AnimationImage = " + file.toUtf8() + "\n"
        << 1 << "ZBrowser3"
        << "AnimationImage" << 1 << folder << file;
    // The test creates no "/x", so for "/x/y.gif" the browser has nowhere nearer to open than "/".
    QTest::newRow("animation from a further row") << animate + "AnimationImage = /x/y.gif\n"
                                                  << 1 << "ZBrowser3"
                                                  << "AnimationImage" << 1 << "/" << file;
    QTest::newRow("the skin's changer folder") << skin << 2 << "ZBrowser2"
                                               << "Wallpath" << 2 << "/" << folder;
}

void TestZWall::pickers()
{
    QFETCH(QByteArray, config);
    QFETCH(int, row);
    QFETCH(QString, picker);
    QFETCH(QString, key);
    QFETCH(int, current);
    QFETCH(QString, opensAt);
    QFETCH(QString, written);
    QVERIFY(m_phone->write(Config, config));
    QVERIFY(writeSkin("01", Changer));
    // Writing this file also puts /mmc/pics in place, which the cases that open there need.
    QVERIFY(writeFile(m_phone->path("/mmc/pics/one.gif"), "GIF89a"));
    ZWall dialog;
    auto *list = dialog.findChild<ZListBox *>();
    list->setCurrentItem(row);
    QString opened;
    QString at;
    whenShown<PhoneBrowser>([&](PhoneBrowser *browser) {
        // Either browser arrives here as a PhoneBrowser; metaObject() is virtual, so the class
        // name tells which one the row opened. The folder is read before CargarBrowser() moves
        // away from it. If no browser came up, both strings stay empty and the comparisons below
        // fail.
        opened = QString::fromLatin1(browser->metaObject()->className());
        at = browser->folder();
        // Down to /mmc/pics and its first entry: a folder for the one, a file for the other.
        browser->CargarBrowser("/mmc/pics");
        auto *rowsOf = browser->findChild<ZListBox *>();
        rowsOf->setCurrentItem(1);
        press(Ezx::Keys::SoftLeft);
    });
    dialog.brClicked();
    QCOMPARE(opened, picker);
    QCOMPARE(at, opensAt);
    QCOMPARE(m_phone->config("AM", key), written);
    QCOMPARE(list->currentItem(), current);
    // The folder row shows the whole path, the image row just the file name.
    QVERIFY(rows(list).value(current).endsWith(key == "Wallpath" ? written : "one.gif"));
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
SETTINGS_TEST_MAIN(TestZWall)
#include "tst_zwall.moc"
