// The screen options: the two pages and their rows, each choice's pre-selection and what
// confirming it writes, the rows that open other dialogs, and the theme setup waited for.

#include "../support/dialogdriver.h"
#include "globals.h"
#include "settingsfixture.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "zscreen.h"
#include "zsettings.h"
#include "zsingleselectdlg.h"
#include "zwall.h"

#include <QFile>

using namespace SettingsFixture;
using DialogDriver::press;
using DialogDriver::whenShown;

namespace {

// The order counts: the row numbers in the data tables below are positions in this list, for
// example 4 for MENU, and pagesAndBack() relies on ICONBAR being row 2.
const QStringList MainRows
    = { "SKIN", "WALL", "ICONBAR", "BUTTONS", "MENU", "SYSINFO", "NOTES", "DATE", "CLOCK" };
// The rows of page 1, which the ICONBAR row of page 0 opens; again their positions are the row
// numbers of the data tables.
const QStringList BarRows = { "SHORTCUT", "BARSTYLE", "BARPOSITION", "ICONTEXT", "CENTERKEY" };

// The texts of a list from top to bottom, used for the option pages and for the choice dialogs
// alike.
QStringList rows(const ZListBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->getSubItemText(1, 0);
    return texts;
}

// What the user does in a choice dialog.
enum Action { Cancel = -1, ConfirmUnchecked = -2 };

} // namespace

// The tests drive ZScreen in two ways: pagesAndBack() shows it and presses keys, the others leave
// it hidden and go through select(), so that the only dialog shown is the one the row opens.
class TestZScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pagesAndBack_data();
    void pagesAndBack();
    void choices_data();
    void choices();
    void rowsOpenDialogs_data();
    void rowsOpenDialogs();
    void themeSetupIsWaitedFor_data();
    void themeSetupIsWaitedFor();

private:
    // Highlights a row of a page of an idle (not shown) dialog and selects it.
    static void select(ZScreen &dialog, int page, int row);

    std::unique_ptr<Phone> m_phone;
};

void TestZScreen::init()
{
    // No settings file is written here. pagesAndBack() counts on that when it checks that none
    // exists afterwards.
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
}

void TestZScreen::cleanup()
{
    m_phone.reset();
}

// Page 1 is reached as the user reaches it, through the ICONBAR row; for page 0 there is no step
// back, so that page must be in view already. The last click returns only when the dialog it
// opened has closed, so a whenShown() callback has to be set before this is called.
void TestZScreen::select(ZScreen &dialog, int page, int row)
{
    auto *list = dialog.findChild<ZListBox *>();
    if (page == 1 && screenOptionsPage == 0) {
        list->setCurrentItem(MainRows.indexOf("ICONBAR"));
        dialog.brClicked();
    }
    list->setCurrentItem(row);
    dialog.brClicked();
}

void TestZScreen::pagesAndBack_data()
{
    QTest::addColumn<int>("backKey");
    // The casts match the int column, whose type Qt Test compares with that of the value.
    QTest::newRow("hang-up key") << int(Ezx::Keys::HangUp);
    QTest::newRow("cancel key") << int(Ezx::Keys::Cancel);
    QTest::newRow("right soft key") << int(Ezx::Keys::SoftRight);
}

void TestZScreen::pagesAndBack()
{
    QFETCH(int, backKey);
    ZScreen dialog;
    QCOMPARE(dialog.getMainWidgetTitle(), QStringLiteral("SCREEN"));
    auto *list = dialog.findChild<ZListBox *>();
    QStringList seen;
    // The callback only records what it sees; the comparison follows after exec(). Two steps down
    // lead from row 0 to row 2, ICONBAR. The first back key returns to the main page with row 2
    // still highlighted, the second closes the dialog.
    whenShown<ZScreen>([&](ZScreen *) {
        seen << rows(list).join(' ');
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        seen << rows(list).join(' ') << dialog.getMainWidgetTitle();
        press(backKey);
        seen << rows(list).join(' ') << QString::number(list->currentItem())
             << dialog.getMainWidgetTitle();
        press(backKey);
    });
    QCOMPARE(dialog.exec(), 0);
    // The bar's page is titled after the bar.
    QCOMPARE(seen,
        QStringList({ MainRows.join(' '), BarRows.join(' '), "ICONBAR", MainRows.join(' '), "2",
            "SCREEN" }));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!QFile::exists(m_phone->path(Config)));
}

void TestZScreen::choices_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stored"); // null: the key is missing
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<int>("action"); // an index to confirm, or an Action
    // Serves twice: its first word is the key under which the stored value is written beforehand,
    // and the whole of it is expected in the file afterwards. It may be empty only where nothing
    // is stored.
    QTest::addColumn<QByteArray>("line"); // the key's line in the file afterwards, "" for none

    const QStringList showHide = { "SHOW", "HIDE" };
    const QStringList menu = { "MENU_CLASSIC", "MENU_PLUS" };
    const QStringList clock = { "ANALOG", "DIGITAL", "HIDE" };
    const QStringList style = { "BARNORMAL", "BARCONTINUED", "BARFIXED" };
    // The last two are not in capitals because the run's language file has no LEFT and RIGHT, so
    // the default texts show.
    const QStringList position = { "UP", "DOWN", "Left", "Right" };
    const QStringList centre = { "SHOWHIDE", "ENABLE" };
    // Without a stored value the first entry is checked. What is written is the index of the entry
    // chosen, here 1 for MENU_PLUS.
    QTest::newRow("menu missing, plus chosen: a number")
        << 0 << 4 << QString() << "MENU" << menu << 0 << 1 << QByteArray("Menu = 1");
    QTest::newRow("menu 1, classic chosen") << 0 << 4 << "1"
                                            << "MENU" << menu << 1 << 0 << QByteArray("Menu = 0");
    // 7 is no index of a list of two, so nothing is checked (-1), and confirming like that leaves
    // the 7 in the file.
    QTest::newRow("menu 7: none") << 0 << 4 << "7"
                                  << "MENU" << menu << -1 << int(ConfirmUnchecked)
                                  << QByteArray("Menu = 7");
    QTest::newRow("menu not a number reads 0")
        << 0 << 4 << "plus"
        << "MENU" << menu << 0 << int(Cancel) << QByteArray("Menu = plus");
    // The show and hide rows store words: index 0 is Yes, index 1 is No.
    QTest::newRow("sysinfo Yes, hide chosen")
        << 0 << 5 << "Yes"
        << "SYSINFO" << showHide << 0 << 1 << QByteArray("SysInfo = No");
    // A missing key counts as hidden, so entry 1 is checked.
    QTest::newRow("notes missing, show chosen")
        << 0 << 6 << QString() << "NOTES" << showHide << 1 << 0 << QByteArray("Notes = Yes");
    // The comparison is case-sensitive: "yes" is not "Yes" and so counts as hidden.
    QTest::newRow("date of another case, cancelled")
        << 0 << 7 << "yes"
        << "DATE" << showHide << 1 << int(Cancel) << QByteArray("Date = yes");
    // The clock has three entries and its own words: Analog, Digital, and No for HIDE at index 2.
    QTest::newRow("clock No, analog chosen")
        << 0 << 8 << "No"
        << "CLOCK" << clock << 2 << 0 << QByteArray("Clock = Analog");
    QTest::newRow("clock unknown, digital chosen")
        << 0 << 8 << "Big"
        << "CLOCK" << clock << -1 << 1 << QByteArray("Clock = Digital");
    QTest::newRow("bar style: its title key")
        << 1 << 1 << "2"
        << "BARPSTYLE" << style << 2 << 1 << QByteArray("BarStyle = 1");
    QTest::newRow("bar style missing")
        << 1 << 1 << QString() << "BARPSTYLE" << style << 0 << int(Cancel) << QByteArray();
    // The position is stored as a fixed word, not as an index or as the text shown: the entry that
    // reads "DOWN" is written as "Down".
    QTest::newRow("bar position Left, down chosen")
        << 1 << 2 << "Left"
        << "BARPOSITION" << position << 2 << 1 << QByteArray("BarPosition = Down");
    QTest::newRow("bar position unknown: none, nothing written")
        << 1 << 2 << "Middle"
        << "BARPOSITION" << position << -1 << int(ConfirmUnchecked)
        << QByteArray("BarPosition = Middle");
    QTest::newRow("icon text Yes, hide chosen")
        << 1 << 3 << "Yes"
        << "ICONTEXT" << showHide << 0 << 1 << QByteArray("IconText = No");
    QTest::newRow("centre key missing")
        << 1 << 4 << QString() << "CENTERKEY" << centre << 0 << int(Cancel) << QByteArray();
    // Any number but 0 checks ENABLE, so 3 gives index 1; choosing entry 0 then writes 0.
    QTest::newRow("centre key other than 0, show-hide chosen")
        << 1 << 4 << "3"
        << "CENTERKEY" << centre << 1 << 0 << QByteArray("CenterKey = 0");
}

void TestZScreen::choices()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, stored);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    QFETCH(int, preselected);
    QFETCH(int, action);
    QFETCH(QByteArray, line);
    const QString key = QString::fromLatin1(line.isEmpty() ? QByteArray() : line.split(' ')[0]);
    // A second key that no dialog owns, to show at the end that writing one setting keeps the
    // others.
    QByteArray before = "[AM]\nOther = 1\n";
    // Null means that the key is absent, which differs from an empty value. With "1" stored and
    // "Menu = 0" expected, the file starts with "Menu = 1".
    if (!stored.isNull())
        before += line.split(' ')[0] + " = " + stored.toUtf8() + '\n';
    QVERIFY(m_phone->write(Config, before));

    ZScreen dialog;
    bool asked = false;
    whenShown<ZSingleSelectDlg>([&](ZSingleSelectDlg *choice) {
        asked = true;
        QCOMPARE(choice->title(), title);
        QCOMPARE(rows(choice->getListBox()), texts);
        QCOMPARE(choice->getCheckedItemIndex(), preselected);
        if (action == Cancel) {
            press(Ezx::Keys::Cancel);
        } else if (action == ConfirmUnchecked) {
            // Called directly, because the centre key would choose the highlighted row and there
            // would be no confirming without a choice.
            choice->accept();
        } else {
            choice->getListBox()->setCurrentItem(action);
            press(Qt::Key_Return);
        }
    });
    select(dialog, page, row);
    // Without this the test would pass when no choice dialog opens, since the checks inside the
    // callback would not run.
    QVERIFY(asked);
    const QByteArray after = m_phone->read(Config);
    if (line.isEmpty())
        QCOMPARE(after, before);
    else
        QVERIFY2(after.contains("\n" + line + "\n"), after);
    QVERIFY(after.contains("Other = 1\n"));
}

void TestZScreen::rowsOpenDialogs_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("mode");
    QTest::newRow("wallpaper") << 0 << 1 << "ZWall"
                               << "WALL"
                               << "Teclas";
    QTest::newRow("buttons") << 0 << 3 << "ZSettings"
                             << "BUTTONS"
                             << "Botones";
    QTest::newRow("shortcuts") << 1 << 0 << "ZSettings"
                               << "SHORTCUT"
                               << "Teclas";
}

void TestZScreen::rowsOpenDialogs()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, dialogClass);
    QFETCH(QString, title);
    QFETCH(QString, mode);
    QVERIFY(m_phone->write(Config, "[AM]\nIcons = 0\n"));
    // Starts from the opposite mode, so the value seen in the opened dialog cannot be a leftover
    // from before.
    editorMode = mode == "Teclas" ? "Botones" : "Teclas";
    ZScreen dialog;
    bool opened = false;
    // ZScreen is a MyBaseDlg too, but it is not shown here, so the dialog that arrives is the one
    // the row opened.
    whenShown<MyBaseDlg>([&](MyBaseDlg *inner) {
        opened = true;
        QCOMPARE(QString::fromLatin1(inner->metaObject()->className()), dialogClass);
        QCOMPARE(inner->getMainWidgetTitle(), title);
        QCOMPARE(editorMode, mode);
        press(Ezx::Keys::HangUp);
    });
    select(dialog, page, row);
    QVERIFY(opened);
    // Back in the screen options, on the page the row was on.
    QCOMPARE(screenOptionsPage, page);
    QCOMPARE(m_phone->read(Config), QByteArray("[AM]\nIcons = 0\n"));
}

void TestZScreen::themeSetupIsWaitedFor_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("missing") << false;
}

void TestZScreen::themeSetupIsWaitedFor()
{
    QFETCH(bool, installed);
    const QString program = m_phone->path("/usr/SYSqtapp/systemsetup/themesetup");
    if (installed) {
        // It takes its time, then leaves a mark in the phone's /tmp.
        QVERIFY(writeFile(program, "#!/bin/sh\nsleep 0.3\ntouch \"$EZX_ROOT/tmp/theme-set\"\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    }
    if (!installed) {
        // Has to be set before the click that causes the warning. Qt Test also fails the test when
        // an announced message does not come, so the warning itself is checked.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^no helper program \"/usr/SYSqtapp/systemsetup/themesetup\"")));
    }
    ZScreen dialog;
    select(dialog, 0, 0);
    // Looked up at once, without waiting: the mark is there only if the click returned after the
    // program had ended.
    QCOMPARE(QFile::exists(m_phone->path("/tmp/theme-set")), installed);
    QCOMPARE(screenOptionsPage, 0);
}

SETTINGS_TEST_MAIN(TestZScreen)
#include "tst_zscreen.moc"
