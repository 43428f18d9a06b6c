// The shortcut and button editor: delete with its refusal, add without an upper limit, the
// application list and the application chosen, reorder with pick-up, move and release, the
// button bindings, the row pictures, and the cancel keys in every view.

#include "../support/dialogdriver.h"
#include "globals.h"
#include "mylistbox.h"
#include "registryapps.h"
#include "res_icon_reader.h"
#include "rowicon.h"
#include "settingsfixture.h"
#include "zlistboxitem.h"
#include "zmessagedlg.h"
#include "zoptionsmenu.h"
#include "zsettings.h"
#include "zsoftkey.h"

#include <QFile>
#include <QProcess>

using namespace SettingsFixture;
using DialogDriver::press;
using DialogDriver::whenShown;

namespace {

// Shortcut n is "App n" (shortcut 1 "Camera", which the language file translates), started
// by /usr/SYSqtapp/app<n>/run, with the theme icon app_phone.
QByteArray shortcuts(int count)
{
    // Entries are numbered from 1 without a gap, and Icons holds their count. Tests compare the
    // whole file with this text byte for byte, so the key order and the spacing around "=" matter
    // as much as the values.
    QByteArray text = "[AM]\nIcons = " + QByteArray::number(count) + "\n[PROGRAMS]\n";
    for (int n = 1; n <= count; ++n) {
        const QByteArray number = QByteArray::number(n);
        text += "Program" + number + " = " + (n == 1 ? "Camera" : "App " + number) + "\n";
        text += "Exec" + number + " = /usr/SYSqtapp/app" + number + "/run\n";
        text += "Icon" + number + " = app_phone\n";
    }
    return text;
}

// The registry dump: two applications, an action, and groups the list leaves out.
const QByteArray Dump = "[cam-1]\nName = Camera\nBigIcon = app_camera\nType = 2\n"
                        "[dial-2]\nName = dialer\nBigIcon = app_phone\nType = 4\n"
                        "[folder-3]\nName = Games\nBigIcon = app_phone\nType = 1\n"
                        "[noicon-4]\nName = Hidden\nType = 2\n"
                        "[noname-5]\nBigIcon = app_phone\nType = 2\n";

QStringList rowTexts(const ZListBox *list, int line = 0)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->getSubItemText(1, line);
    return texts;
}

// The names of shortcuts 1..count as the file has them.
QStringList storedNames(const Phone &phone, int count)
{
    // The names are read from the file and not from the rows, so shortcut 1 is "Camera" here while
    // the list shows "Kamera".
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << phone.config("PROGRAMS", QStringLiteral("Program%1").arg(n));
    return names;
}

// The names the file has after shortcuts moved: original numbers in their new order.
QStringList namesOf(const QList<int> &numbers, const QString &first = "Camera")
{
    // {2, 3, 1} gives "App 2", "App 3", "Camera". Pass "Kamera" as first where the translated name
    // is expected: in the rows, or in the file after a reorder.
    QStringList names;
    for (int n : numbers)
        names << (n == 1 ? first : QStringLiteral("App %1").arg(n));
    return names;
}

// QImage compares unequal when the formats differ, so both sides are brought to one format before
// their pixels are compared or read.
QImage imageOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs each test once for every row its _data() function adds, with init() before and
// cleanup() after it. No row may rely on files or globals left by an earlier one.
class TestZSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void deleteEntry_data();
    void deleteEntry();
    void addEntry_data();
    void addEntry();
    void menuOpensOnFirstItem_data();
    void menuOpensOnFirstItem();
    void applicationList();
    void listedApps_data();
    void listedApps();
    void chosenApp_data();
    void chosenApp();
    void reorder_data();
    void reorder();
    void bindButton_data();
    void bindButton();
    void rowIcons_data();
    void rowIcons();
    void cancelKeyInEveryView_data();
    void cancelKeyInEveryView();
    void twoEditorsAtOnce();
    void selectWithoutRowStaysInTheList();

private:
    // Holds the files of the current data row. The dialogs are local to the test functions, so
    // they are gone before cleanup() releases this.
    std::unique_ptr<Phone> m_phone;
};

// A check that fails here makes Qt Test skip the test function, so no test goes on with a Phone
// that was not set up.
void TestZSettings::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    QVERIFY(m_phone->write(RegistryDump, Dump));
    // This global outlives a test, and bindButton() and cancelKeyInEveryView() change it. It is
    // set before any ZSettings is built because the constructor already opens the view that
    // belongs to the mode.
    editorMode = "Teclas";
}

void TestZSettings::cleanup()
{
    // Without this, the assignment in the next init() would build the new Phone before destroying
    // the old one, and two would exist for a moment.
    m_phone.reset();
}

void TestZSettings::deleteEntry_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("left"); // the shortcuts left, by their first numbers
    // Row 0 is shortcut 1. The others close up, so "App 2" is then stored as Program1 and "App 6"
    // as Program5.
    QTest::newRow("six, the first row") << 6 << 0 << QList<int> { 2, 3, 4, 5, 6 };
    QTest::newRow("six, the last row") << 6 << 5 << QList<int> { 1, 2, 3, 4, 5 };
    QTest::newRow("seven, a middle row") << 7 << 3 << QList<int> { 1, 2, 3, 5, 6, 7 };
    // Five is the smallest list allowed: at this count the deletion ends in a message, whatever
    // row is highlighted.
    QTest::newRow("five: refused") << 5 << 2 << QList<int> { 1, 2, 3, 4, 5 };
    // Row -1 clears the highlight. Six shortcuts are enough for a deletion, so no message is due,
    // yet nothing may be removed.
    QTest::newRow("six, no row highlighted") << 6 << -1 << QList<int> { 1, 2, 3, 4, 5, 6 };
}

void TestZSettings::deleteEntry()
{
    QFETCH(int, count);
    QFETCH(int, row);
    QFETCH(QList<int>, left);
    QVERIFY(m_phone->write(Config, shortcuts(count)));
    // Kept so that a deletion that must not happen can be checked byte for byte, not just by its
    // names.
    const QByteArray before = m_phone->read(Config);
    ZSettings dialog;
    auto *list = dialog.findChild<myListBox *>();
    list->setCurrentItem(row);
    bool refused = false;
    // The handler has to be in place before BorrarApp(), as the message comes up inside that call
    // and is answered by the key pressed here.
    if (count <= 5) {
        whenShown<ZMessageDlg>([&](ZMessageDlg *message) {
            refused = true;
            QCOMPARE(message->title(), QStringLiteral("ERROR1"));
            QCOMPARE(message->instructText(), QStringLiteral("ERROR2"));
            press(Qt::Key_Return);
        });
    }
    dialog.BorrarApp();
    // The checks in the handler count for nothing if it never runs; this flag shows that the
    // message came up exactly when it was due.
    QCOMPARE(refused, count <= 5);

    const int n = int(left.size());
    QCOMPARE(m_phone->config("AM", "Icons").toInt(), n);
    QCOMPARE(storedNames(*m_phone, n), namesOf(left));
    // The command must move together with its name. With row 3 of seven deleted, left[3] is 5, so
    // Exec4 has to be /usr/SYSqtapp/app5/run.
    for (int i = 0; i < n; ++i) {
        QCOMPARE(m_phone->config("PROGRAMS", QStringLiteral("Exec%1").arg(i + 1)),
            QStringLiteral("/usr/SYSqtapp/app%1/run").arg(left[i]));
    }
    // Equal sizes mean nothing was deleted, either by refusal or for want of a highlighted row.
    // The file must then be untouched.
    if (n == count) {
        QCOMPARE(m_phone->read(Config), before);
    } else {
        // Closing the gap frees the last number, not the deleted one: after a deletion from six,
        // the keys ending in 6 must be gone.
        for (const char *key : { "Program", "Exec", "Icon" })
            QVERIFY(!m_phone->read(Config).contains(key + QByteArray::number(count) + " ="));
    }
    QCOMPARE(rowTexts(list), namesOf(left, "Kamera"));
    QVERIFY(!QFile::exists(m_phone->path("/tmp/ezx_sorbenix.cfg")));
}

void TestZSettings::addEntry_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("five") << 5;
    QTest::newRow("forty: no upper limit") << 40;
}

// Through the keys: the options menu's Add, the application list, Select.
void TestZSettings::addEntry()
{
    QFETCH(int, count);
    QVERIFY(m_phone->write(Config, shortcuts(count)));
    ZSettings dialog;
    auto *list = dialog.findChild<myListBox *>();
    // Filled inside the handler and compared after exec(), when the list no longer shows the
    // applications.
    QStringList apps;
    // exec() does not return until the dialog closes, so every key has to be pressed from this
    // handler, and its last one, the right soft key, must close the dialog.
    whenShown<ZSettings>([&](ZSettings *) {
        // The centre key on a shortcut row does nothing.
        press(Qt::Key_Return);
        QCOMPARE(editorState, QStringLiteral("browser"));
        QCOMPARE(list->count(), count);
        press(Ezx::Keys::SoftLeft); // the options menu; its first item is Add
        press(Qt::Key_Return);
        QCOMPARE(editorState, QStringLiteral("AddApp"));
        apps = rowTexts(list);
        QCOMPARE(list->currentItem(), 0);
        press(Qt::Key_Return); // the first: "dialer"
        press(Ezx::Keys::SoftRight);
    });
    QCOMPARE(dialog.exec(), 0);
    // Of the five groups in the dump three are left out: the folder, the one without an icon and
    // the one without a name. The order is by shown name without regard to case; by character code
    // "Kamera" would come before "dialer".
    QCOMPARE(apps, QStringList({ "dialer", "Kamera" }));
    // A new shortcut goes after the last one: with forty present it is number 41. Its command is
    // the registry group's name in braces, not a path.
    const QString n = QString::number(count + 1);
    QCOMPARE(m_phone->config("AM", "Icons"), n);
    QCOMPARE(m_phone->config("PROGRAMS", "Program" + n), QStringLiteral("dialer"));
    QCOMPARE(m_phone->config("PROGRAMS", "Exec" + n), QStringLiteral("{dial-2}"));
    QCOMPARE(m_phone->config("PROGRAMS", "Icon" + n), QStringLiteral("app_phone"));
    QCOMPARE(storedNames(*m_phone, 5), namesOf({ 1, 2, 3, 4, 5 }));
}

void TestZSettings::menuOpensOnFirstItem_data()
{
    QTest::addColumn<int>("times");
    QTest::newRow("once") << 1;
    QTest::newRow("twice") << 2;
    QTest::newRow("three times") << 3;
}

// The menu left on Reorder by a cancelled visit opens on Add again.
void TestZSettings::menuOpensOnFirstItem()
{
    QFETCH(int, times);
    QVERIFY(m_phone->write(Config, shortcuts(5)));
    ZSettings dialog;
    QList<int> opened;
    whenShown<ZSettings>([&](ZSettings *) {
        auto *menu = dialog.findChild<ZOptionsMenu *>();
        for (int i = 0; i < times; ++i) {
            press(Ezx::Keys::SoftLeft);
            // A menu that did not open is noted as -1, so it cannot pass by the index it still has
            // from the visit before.
            opened << (menu->isShown() ? menu->currentIndex() : -1);
            // Two steps down lead from Add to Reorder. Cancel then closes just the menu, which
            // leaves the dialog open for the next round.
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            press(Ezx::Keys::Cancel);
        }
        press(Ezx::Keys::SoftRight);
    });
    QCOMPARE(dialog.exec(), 0);
    // Three visits must give {0, 0, 0}. The length counts too: a handler that stopped early would
    // leave a shorter list.
    QCOMPARE(opened, QList<int>(times, 0));
}

void TestZSettings::applicationList()
{
    // A picture file in place of a theme icon, taller than a row: scaled to 19 x 19.
    QVERIFY(m_phone->image("/usr/x/img/big.png", solidImage(30, 40, Qt::darkRed)));
    // The leading "../.." is taken off the directory, which leaves /usr/x, and the icon's relative
    // path is added to it: /usr/x/img/big.png, the picture written above.
    QVERIFY(m_phone->write(RegistryDump,
        Dump
            + "[file-6]\nName = big\nDirectory = ../../usr/x\n"
              "BigIcon = img/big.png\nType = 2\n"));
    QVERIFY(m_phone->write(Config, shortcuts(5)));
    ZSettings dialog;
    dialog.AgregarApp();
    auto *list = dialog.findChild<myListBox *>();
    QCOMPARE(rowTexts(list), QStringList({ "big", "dialer", "Kamera" }));
    // Rows follow the sorted names, so item 0 is "big" and item 2 is "Kamera", whose theme icon is
    // the cyan one.
    const QImage file = imageOf(list->item(0)->getPixmap(0));
    QCOMPARE(file.size(), QSize(19, 19));
    // Pixel (9, 9) is the middle of a 19 x 19 picture, well away from edges that scaling might
    // blend.
    QCOMPARE(file.pixelColor(9, 9), QColor(Qt::darkRed));
    QCOMPARE(imageOf(list->item(2)->getPixmap(0)).pixelColor(9, 9), QColor(Qt::cyan));

    // A missing dump lists nothing, and Back returns to the shortcuts.
    QVERIFY(QFile::remove(m_phone->path(RegistryDump)));
    dialog.CargarApps();
    QCOMPARE(list->count(), 0);
    // Select on an empty list has no application to add. The view must stay as it is, so that the
    // cancel after it leads back to the shortcuts, with the file unchanged.
    dialog.brClicked();
    dialog.slot_cancel();
    QCOMPARE(editorState, QStringLiteral("browser"));
    QCOMPARE(list->count(), 5);
    QCOMPARE(m_phone->read(Config), shortcuts(5));
}

void TestZSettings::listedApps_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QString>("icon"); // "" when the group is not listed
    // An icon without a slash is a theme name and stays as it is, even when the group has a
    // directory.
    QTest::newRow("theme icon") << QByteArray("Directory = /usr/a\nBigIcon = ic\nType = 2") << "ic";
    QTest::newRow("action") << QByteArray("BigIcon = ic\nType = 4") << "ic";
    QTest::newRow("folder") << QByteArray("BigIcon = ic\nType = 1") << "";
    QTest::newRow("no type") << QByteArray("BigIcon = ic") << "";
    QTest::newRow("relative icon under the directory")
        << QByteArray("Directory = /usr/a\nBigIcon = p/i.png\nType = 2") << "/usr/a/p/i.png";
    QTest::newRow("directory up two levels")
        << QByteArray("Directory = ../../usr/a\nBigIcon = p/i.png\nType = 2") << "/usr/a/p/i.png";
    // With "../.." at the start and again further in, listed() leaves the directory whole and just
    // adds the icon to it.
    QTest::newRow("up two levels also further in: kept")
        << QByteArray("Directory = ../../x/../../a\nBigIcon = p/i.png\nType = 2")
        << "../../x/../../a/p/i.png";
    QTest::newRow("absolute icon")
        << QByteArray("Directory = /usr/a\nBigIcon = /pics/i.png\nType = 2") << "/pics/i.png";
}

void TestZSettings::listedApps()
{
    QFETCH(QByteArray, group);
    QFETCH(QString, icon);
    QVERIFY(m_phone->write(RegistryDump, "[g]\nName = App\n" + group + "\n"));
    const QList<RegistryApps::Listed> apps
        = RegistryApps::listed(ZConfig(m_phone->path(RegistryDump), false));
    // QCOMPARE leaves the function when it fails, so apps[0] below is read only when there is
    // exactly one entry.
    QCOMPARE(apps.size(), icon.isEmpty() ? 0 : 1);
    if (!icon.isEmpty())
        QCOMPARE(apps[0].icon, icon);
}

void TestZSettings::chosenApp_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("exec"); // "" when nothing matches
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("icon");
    // "Camera" is shown as "Kamera", so both groups match the chosen name and the later one
    // supplies command, name and icon. Neither has a Type: choose() finds them all the same, while
    // listed() leaves such groups out.
    QTest::newRow("two groups, one shown name: the last wins")
        << QByteArray("[first]\nName = Camera\nBigIcon = a\n[second]\nName = Kamera\nBigIcon = b\n")
        << "Kamera"
        << "{second}"
        << "Kamera"
        << "b";
    // The match is made on the translated name, but the name handed back for storing is the one in
    // the dump.
    QTest::newRow("stored untranslated")
        << QByteArray("[c]\nName = Camera\nBigIcon = a\n") << "Kamera"
        << "{c}"
        << "Camera"
        << "a";
    QTest::newRow("a relative directory is under the applications' folder")
        << QByteArray("[c]\nName = X\nDirectory = apps/x\nBigIcon = i/x.png\n") << "X"
        << "{c}"
        << "X"
        << "/usr/SYSqtapp/apps/x/i/x.png";
    // Here "../.." is cut from the middle of the directory, and the slashes on both sides of it
    // stay: /mmc/../../y becomes /mmc//y. The slash at the end of the icon is kept as well.
    QTest::newRow("up two levels taken out")
        << QByteArray("[c]\nName = X\nDirectory = /mmc/../../y\nBigIcon = x.png/\n") << "X"
        << "{c}"
        << "X"
        << "/mmc//y/x.png/";
    QTest::newRow("no match") << QByteArray("[c]\nName = X\n") << "Y"
                              << ""
                              << ""
                              << "";
}

void TestZSettings::chosenApp()
{
    QFETCH(QByteArray, dump);
    QFETCH(QString, shown);
    QFETCH(QString, exec);
    QFETCH(QString, program);
    QFETCH(QString, icon);
    QVERIFY(m_phone->write(RegistryDump, dump));
    const auto chosen = RegistryApps::choose(ZConfig(m_phone->path(RegistryDump), false), shown);
    QCOMPARE(chosen.has_value(), !exec.isEmpty());
    // An empty result has no fields to read; the remaining checks would dereference an empty
    // optional.
    if (!chosen)
        return;
    QCOMPARE(chosen->exec, exec);
    QCOMPARE(chosen->program, program);
    QCOMPARE(chosen->icon, icon);
}

void TestZSettings::reorder_data()
{
    QTest::addColumn<int>("picked"); // -1: nothing picked up
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("order");
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    // Shortcut 1 first changes places with 2, giving 2, 1, 3, and then with 3, giving 2, 3, 1. The
    // rest keep their places.
    QTest::newRow("down twice from the top")
        << 0 << QList<int> { down, down } << QList<int> { 2, 3, 1, 4, 5, 6 };
    // A picked row stops at either end of the list and does not wrap round to the other.
    QTest::newRow("up at the top stays")
        << 0 << QList<int> { up } << QList<int> { 1, 2, 3, 4, 5, 6 };
    QTest::newRow("down at the bottom stays")
        << 5 << QList<int> { down } << QList<int> { 1, 2, 3, 4, 5, 6 };
    QTest::newRow("up from the bottom")
        << 5 << QList<int> { up } << QList<int> { 1, 2, 3, 4, 6, 5 };
    QTest::newRow("nothing moved") << -1 << QList<int>() << QList<int> { 1, 2, 3, 4, 5, 6 };
}

void TestZSettings::reorder()
{
    QFETCH(int, picked);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, order);
    QVERIFY(m_phone->write(Config, shortcuts(6)));
    ZSettings dialog;
    // This test calls the dialog's slots itself instead of running exec(), so it has to show the
    // window and wait until it is active before it presses keys.
    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    auto *list = dialog.findChild<myListBox *>();
    dialog.Reordenar();
    QCOMPARE(dialog.softKey()->text(ZSoftKey::RIGHT), QStringLiteral("DONE"));
    if (picked >= 0) {
        list->setCurrentItem(picked);
        // Taken before the pick-up, which puts a red picture in the row; the release below must
        // bring back exactly this one.
        const QImage normal = imageOf(list->item(picked)->getPixmap(0));
        // The same call picks a row up and, made again, puts it down. Sub-item 4 carries the mark,
        // "Yes" or "No", and the left soft key changes its label along with it.
        dialog.brClicked();
        QCOMPARE(list->item(picked)->getSubItemText(4, 0), QStringLiteral("Yes"));
        QCOMPARE(imageOf(list->item(picked)->getPixmap(0)).pixelColor(9, 9), QColor(Qt::red));
        QCOMPARE(dialog.softKey()->text(ZSoftKey::LEFT), QStringLiteral("RELEASE"));
        for (int key : keys)
            press(key);
        // The picked row moved with the highlight; releasing it shows its own icon again.
        const int now = list->currentItem();
        QCOMPARE(list->item(now)->getSubItemText(4, 0), QStringLiteral("Yes"));
        dialog.brClicked();
        QCOMPARE(list->item(now)->getSubItemText(4, 0), QStringLiteral("No"));
        QCOMPARE(imageOf(list->item(now)->getPixmap(0)), normal);
        QCOMPARE(dialog.softKey()->text(ZSoftKey::LEFT), QStringLiteral("MENU_SELECT"));
    }
    // Nothing is written until Done.
    QCOMPARE(m_phone->read(Config), shortcuts(6));
    // In this view slot_cancel() saves the new order and returns to the list. The Cancel key is
    // different: it drops the moves, as cancelKeyInEveryView() checks.
    dialog.slot_cancel();
    QCOMPARE(editorState, QStringLiteral("browser"));
    // Every entry is written back, its name as shown: translated.
    QCOMPARE(storedNames(*m_phone, 6), namesOf(order, "Kamera"));
    // Commands must follow their names: for the order 2, 3, 1, 4, 5, 6 the third entry is the old
    // first one, so Exec3 is /usr/SYSqtapp/app1/run.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(m_phone->config("PROGRAMS", QStringLiteral("Exec%1").arg(i + 1)),
            QStringLiteral("/usr/SYSqtapp/app%1/run").arg(order[i]));
        QCOMPARE(m_phone->config("PROGRAMS", QStringLiteral("Icon%1").arg(i + 1)),
            QStringLiteral("app_phone"));
    }
    QCOMPARE(m_phone->config("AM", "Icons"), QStringLiteral("6"));
}

void TestZSettings::bindButton_data()
{
    QTest::addColumn<bool>("choose"); // false: Back from the application list
    QTest::newRow("chosen") << true;
    QTest::newRow("back") << false;
}

void TestZSettings::bindButton()
{
    QFETCH(bool, choose);
    // Has to come before the dialog is built, as the title and the rows checked next are already
    // those of the button editor.
    editorMode = "Botones";
    // Buttons are numbered from 1 and rows from 0, so Program3 belongs to row 2, "VOICE".
    const QByteArray before = "[BUTTONS]\nProgram3 = Camera\nExec3 = /a/run\nIcon3 = x.png\n";
    QVERIFY(m_phone->write(Config, before));
    ZSettings dialog;
    QCOMPARE(dialog.getMainWidgetTitle(), QStringLiteral("BUTTONS"));
    auto *list = dialog.findChild<myListBox *>();
    QCOMPARE(rowTexts(list),
        QStringList({ "SIDEBUTTON", "MUSIC", "VOICE", "CAMERA", "BUTTONUP", "BUTTONDOWN",
            "BUTTONLEFT", "BUTTONRIGHT" }));
    QCOMPARE(rowTexts(list, 1)[2], QStringLiteral("Kamera"));
    list->setCurrentItem(2);
    dialog.brClicked();
    QCOMPARE(editorState, QStringLiteral("apps"));
    // The same list widget now shows applications, so its current row no longer tells which button
    // is being bound. This global keeps the number, row 2 plus 1, until the choice is made.
    QCOMPARE(buttonNumber, 3);
    QCOMPARE(rowTexts(list), QStringList({ "dialer", "Kamera" }));
    if (choose) {
        list->setCurrentItem(0);
        dialog.brClicked();
    } else {
        dialog.slot_cancel();
    }
    QCOMPARE(editorState, QStringLiteral("browser"));
    QCOMPARE(list->count(), 8);
    if (choose) {
        // The rows are built again after the choice, which would lose the highlight; it has to be
        // back on the button just bound.
        QCOMPARE(list->currentItem(), 2);
        QCOMPARE(rowTexts(list, 1)[2], QStringLiteral("dialer"));
        QCOMPARE(m_phone->config("BUTTONS", "Exec3"), QStringLiteral("{dial-2}"));
        QCOMPARE(m_phone->config("BUTTONS", "Program3"), QStringLiteral("dialer"));
        QCOMPARE(m_phone->config("BUTTONS", "Icon3"), QStringLiteral("app_phone"));
        QCOMPARE(
            imageOf(list->item(2)->getSubItemPixmap(1, 1)).pixelColor(9, 9), QColor(Qt::magenta));
    } else {
        // Going back must not write at all, not even the same binding with its name translated.
        QCOMPARE(m_phone->read(Config), before);
    }
}

void TestZSettings::rowIcons_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QSize>("size"); // empty: no picture
    QTest::addColumn<QColor>("color");
    QTest::newRow("theme icon, 24 high") << "app_phone"
                                         << "" << QSize(19, 19) << QColor(Qt::magenta);
    // Only a height above 19 causes scaling. At 19 the picture keeps its width of 30, while at 20
    // it is squeezed to 19 x 19 without keeping its proportions.
    QTest::newRow("picture 19 high: as it is") << "/pics/h19.png"
                                               << "" << QSize(30, 19) << QColor(Qt::gray);
    QTest::newRow("picture 20 high") << "/pics/h20.png"
                                     << "" << QSize(19, 19) << QColor(Qt::gray);
    QTest::newRow("wide and low") << "/pics/wide.png"
                                  << "" << QSize(60, 10) << QColor(Qt::gray);
    // The folder is that of the command: /app/run gives /app/pics/h20.png. That file is black and
    // the one in /pics gray, so the colour tells which was loaded.
    QTest::newRow("relative to the program's folder")
        << "pics/h20.png"
        << "/app/run" << QSize(19, 19) << QColor(Qt::black);
    QTest::newRow("missing picture") << "/pics/none.png"
                                     << "" << QSize(0, 0) << QColor();
    QTest::newRow("unknown theme icon") << "no_such_icon"
                                        << "" << QSize(0, 0) << QColor();
}

void TestZSettings::rowIcons()
{
    QFETCH(QString, icon);
    QFETCH(QString, exec);
    QFETCH(QSize, size);
    QFETCH(QColor, color);
    QVERIFY(m_phone->image("/pics/h19.png", solidImage(30, 19, Qt::gray)));
    QVERIFY(m_phone->image("/pics/h20.png", solidImage(30, 20, Qt::gray)));
    QVERIFY(m_phone->image("/pics/wide.png", solidImage(60, 10, Qt::gray)));
    QVERIFY(m_phone->image("/app/pics/h20.png", solidImage(30, 20, Qt::black)));
    const QPixmap picture = ResolveIcon(icon, exec, RES_ICON_Reader());
    QCOMPARE(picture.size(), size);
    // A missing picture has no pixel to read. Position (5, 5) lies inside even the lowest picture
    // here, which is 10 high.
    if (!size.isEmpty())
        QCOMPARE(imageOf(picture).pixelColor(5, 5), color);
}

void TestZSettings::cancelKeyInEveryView_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("view");
    QTest::newRow("shortcut list") << "Teclas"
                                   << "browser";
    QTest::newRow("button list") << "Botones"
                                 << "browser";
    QTest::newRow("applications for a shortcut") << "Teclas"
                                                 << "AddApp";
    QTest::newRow("applications for a button") << "Botones"
                                               << "apps";
    QTest::newRow("reorder with a row moved") << "Teclas"
                                              << "Reorder";
}

void TestZSettings::cancelKeyInEveryView()
{
    QFETCH(QString, mode);
    QFETCH(QString, view);
    editorMode = mode;
    QVERIFY(m_phone->write(Config, shortcuts(6)));
    {
        // The inner block destroys the dialog before the file is read, so anything it wrote while
        // closing would be noticed too.
        ZSettings dialog;
        auto *list = dialog.findChild<myListBox *>();
        whenShown<ZSettings>([&](ZSettings *) {
            // Each branch takes the dialog to the view named in the row by its own route;
            // "browser" needs no keys because the dialog starts there.
            if (view == "AddApp") {
                press(Ezx::Keys::SoftLeft);
                press(Qt::Key_Return);
            } else if (view == "apps") {
                press(Qt::Key_Return);
            } else if (view == "Reorder") {
                dialog.Reordenar();
                // Return picks up the first row and Down moves it, so there is a changed order for
                // the Cancel key to throw away.
                press(Qt::Key_Return);
                press(Qt::Key_Down);
                QCOMPARE(list->currentItem(), 1);
            }
            QCOMPARE(editorState, view);
            press(Ezx::Keys::Cancel);
        });
        // One press of Cancel ends the dialog from any of these views, without a stop at the list;
        // otherwise exec() would not return here.
        QCOMPARE(dialog.exec(), 0);
    }
    // Nothing added, bound or reordered.
    QCOMPARE(m_phone->read(Config), shortcuts(6));
    // editorState is global and may still name the view that was cancelled; a new editor has to
    // start from the list regardless.
    ZSettings next;
    QCOMPARE(editorState, QStringLiteral("browser"));
}

// Two processes edit the shortcut list at once, each adding its own applications, deleting
// them again and reordering everything: afterwards the file holds exactly the shortcuts both
// say they left, each entry whole, none twice, nothing beyond the count.
void TestZSettings::twoEditorsAtOnce()
{
    QByteArray dump;
    for (const char *peer : { "A", "B" }) {
        for (int n = 0; n < 400; ++n) {
            // The peer's letter keeps the two sets of names apart, as in "A-0" and "B-0", and the
            // group has the same name as the application. That lets a stored command be checked
            // against its name later.
            const QByteArray name = peer + QByteArray("-") + QByteArray::number(n);
            dump += "[" + name + "]\nName = " + name + "\nBigIcon = app_phone\nType = 2\n";
        }
    }
    QVERIFY(m_phone->write(RegistryDump, dump));
    QVERIFY(m_phone->write(Config, shortcuts(8)));
    QStringList expected = storedNames(*m_phone, 8);
    expected[0] = QStringLiteral("Kamera"); // a reorder stores the shown name

    QProcess a;
    QProcess b;
    // Both are started before either is waited for, so that they run side by side. Errors go
    // straight to the test's own output, which keeps standard output free for the names.
    for (QProcess *peer : { &a, &b }) {
        peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer->start(QStringLiteral(EDITOR_PEER),
            { peer == &a ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("1500") });
    }
    for (QProcess *peer : { &a, &b }) {
        QVERIFY(peer->waitForFinished(30000));
        QCOMPARE(peer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(peer->exitCode(), 0); // 4: an added shortcut of its own was lost
        // Each line is the name of a shortcut the peer left in the list. The split also yields an
        // empty piece after the last line break, which is skipped.
        for (const QByteArray &line : peer->readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                expected << QString::fromUtf8(line);
        }
    }

    const int count = m_phone->config("AM", "Icons").toInt();
    QStringList names;
    for (int n = 1; n <= count; ++n) {
        const QString name = m_phone->config("PROGRAMS", QStringLiteral("Program%1").arg(n));
        const QString exec = m_phone->config("PROGRAMS", QStringLiteral("Exec%1").arg(n));
        QVERIFY2(!name.isEmpty() && !exec.isEmpty(), qPrintable(QString::number(n)));
        QVERIFY(!m_phone->config("PROGRAMS", QStringLiteral("Icon%1").arg(n)).isEmpty());
        // Each entry's keys belong together.
        if (name.contains(QLatin1Char('-')))
            QCOMPARE(exec, QLatin1Char('{') + name + QLatin1Char('}'));
        names << (name == QLatin1String("Camera") ? QStringLiteral("Kamera") : name);
    }
    for (const char *key : { "Program", "Exec", "Icon" })
        QVERIFY(!m_phone->read(Config).contains(key + QByteArray::number(count + 1) + " ="));
    // The reorders leave no predictable order, so both lists are sorted. The comparison still
    // finds a lost shortcut or one stored twice.
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

void TestZSettings::selectWithoutRowStaysInTheList()
{
    QVERIFY(m_phone->write(Config, shortcuts(6)));
    ZSettings dialog;
    auto *list = dialog.findChild<myListBox *>();
    dialog.AgregarApp();
    // The application list is filled but has no highlighted row, so Select has nothing to take: it
    // must neither add an entry nor leave the view.
    list->setCurrentItem(-1);
    dialog.brClicked();
    QCOMPARE(editorState, QStringLiteral("AddApp"));
    QVERIFY(list->count() > 0);
    QCOMPARE(m_phone->read(Config), shortcuts(6));
}

// The moc file is included after this line because a class with Q_OBJECT is declared in a source
// file, where its generated code needs the full definition.
SETTINGS_TEST_MAIN(TestZSettings)
#include "tst_zsettings.moc"
