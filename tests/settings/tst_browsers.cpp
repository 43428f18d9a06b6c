// The wallpaper pickers: the listing of a phone folder (".." row, hidden entries, order),
// joining names to folders, walking up and down, what each picker chooses, and folders that
// cannot be read, are huge, or loop.

#include "../support/dialogdriver.h"
#include "folderlisting.h"
#include "settingsfixture.h"
#include "zbrowser2.h"
#include "zbrowser3.h"
#include "zlistboxitem.h"

#include <QFile>

#include <unistd.h>

using namespace SettingsFixture;
using DialogDriver::press;
using DialogDriver::whenShown;

namespace {

// Turns a list into plain strings, top to bottom, so that a whole listing can be compared in one
// step. A list without rows gives an empty QStringList, which is what the listing test expects of
// a folder that cannot be read.
QStringList rows(const ZListBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->getSubItemText(1, 0);
    return texts;
}

// Builds the picker a data row names. Whatever is not "ZBrowser2" becomes a ZBrowser3, so a
// misspelt name in a data row is not reported here.
std::unique_ptr<PhoneBrowser> makePicker(const QString &name, const QString &start)
{
    if (name == "ZBrowser2")
        return std::make_unique<ZBrowser2>(start);
    return std::make_unique<ZBrowser3>(start);
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, not just around every function, so each
// row starts with the same folders and no row sees what another wrote.
class TestBrowsers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void join_data();
    void join();
    void listing_data();
    void listing();
    void rootHasNoParentRow();
    void upFromTheFirstLevel();
    void choosing_data();
    void choosing();
    void startFolder_data();
    void startFolder();
    void titles();
    void tenThousandEntries();
    void linkLoops();

private:
    // Made in init() and dropped in cleanup(). The pickers are locals of the test functions, so
    // they are gone before the phone they list.
    std::unique_ptr<Phone> m_phone;
};

void TestBrowsers::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // mkpath() also makes the folders on the way, so "/mmc/t/alpha/sub" gives alpha too. The names
    // mix capitals, small letters and a leading dot to make the sort order visible in the listing
    // test.
    for (const char *folder : { "/mmc/t/Music", "/mmc/t/alpha/sub", "/mmc/t/.hidden" })
        QVERIFY(QDir().mkpath(m_phone->path(folder)));
    // "/anim.gif" puts a file in the phone's root, which the root tests need for the last row and
    // for choosing a file there.
    for (const char *file : { "/mmc/t/Zeta.txt", "/mmc/t/beta.txt", "/mmc/t/.dotfile",
             "/mmc/t/alpha/file.gif", "/anim.gif" })
        QVERIFY(m_phone->write(file, "x"));
}

void TestBrowsers::cleanup()
{
    m_phone.reset();
}

// The folder column feeds two functions: join() combines it with the name to give path, and
// parent() takes it alone to give the last column.
void TestBrowsers::join_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent"); // of the folder
    QTest::newRow("the root") << "/"
                              << "mmc"
                              << "/mmc"
                              << "/";
    QTest::newRow("first level") << "/mmc"
                                 << "t"
                                 << "/mmc/t"
                                 << "/";
    QTest::newRow("second level") << "/mmc/t"
                                  << "a.gif"
                                  << "/mmc/t/a.gif"
                                  << "/mmc";
    // The root must not add a second slash: "//" and "mmc" give "/mmc", and the parent of "//" is
    // still "/".
    QTest::newRow("a doubled root") << "//"
                                    << "mmc"
                                    << "/mmc"
                                    << "/";
    // The two functions differ here: join() folds the doubled slash into one, while parent() only
    // cuts off the last name, so "/mmc//t" leaves "/mmc/" with its trailing slash.
    QTest::newRow("a doubled slash inside") << "/mmc//t"
                                            << "a"
                                            << "/mmc/t/a"
                                            << "/mmc/";
    // join() does not resolve "..": it stays in the path as a name like another. Stepping up is
    // what parent() is for.
    QTest::newRow("the parent row") << "/mmc/t"
                                    << ".."
                                    << "/mmc/t/.."
                                    << "/mmc";
}

void TestBrowsers::join()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(FolderListing::join(folder, name), path);
    QCOMPARE(FolderListing::parent(folder), parent);
}

void TestBrowsers::listing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("expected");
    // The parent row, the folders, then the files; capitals first, hidden entries included.
    QTest::newRow("a folder") << "/mmc/t"
                              << QStringList { "..", ".hidden", "Music", "alpha", ".dotfile",
                                     "Zeta.txt", "beta.txt" };
    QTest::newRow("below it") << "/mmc/t/alpha" << QStringList { "..", "sub", "file.gif" };
    // An empty folder still has its parent row. The rows below expect no row at all, so a folder
    // that is empty and one that cannot be listed are told apart.
    QTest::newRow("an empty folder") << "/mmc/t/Music" << QStringList { ".." };
    QTest::newRow("a missing folder") << "/mmc/none" << QStringList();
    QTest::newRow("a file") << "/mmc/t/beta.txt" << QStringList();
    // init() does not make this folder; listing() does, just before it builds the picker.
    QTest::newRow("no permission") << "/mmc/locked" << QStringList();
}

void TestBrowsers::listing()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, expected);
    if (folder == "/mmc/locked") {
        // Permission bits do not stop root from reading a folder, so the empty listing expected
        // here could not come about.
        if (::geteuid() == 0)
            QSKIP("root reads every folder");
        QVERIFY(m_phone->write("/mmc/locked/inside", "x"));
        // The file goes in first, because without the execute bit nothing can be created in the
        // folder any more. With only the write bit left, its entries cannot be read.
        QVERIFY(QFile::setPermissions(m_phone->path(folder), QFile::WriteOwner));
    }
    // The constructor already fills the list, so the picker is examined without being shown.
    ZBrowser2 picker(folder);
    QCOMPARE(picker.getMainWidgetTitle(), QStringLiteral("WALLPATH"));
    // The folder asked for is kept even when it is missing, is a file or cannot be read; only the
    // rows are empty then.
    QCOMPARE(picker.folder(), folder);
    QCOMPARE(rows(picker.findChild<ZListBox *>()), expected);
    // Gives the rights back, since a folder that cannot be read or entered cannot be emptied when
    // the temporary phone is removed.
    if (folder == "/mmc/locked")
        QFile::setPermissions(
            m_phone->path(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestBrowsers::rootHasNoParentRow()
{
    ZBrowser3 picker("/");
    // Only some rows are checked, as the root also holds folders of the fixture itself, such as
    // /theme. The file comes last because files follow the folders.
    const QStringList listed = rows(picker.findChild<ZListBox *>());
    QVERIFY(!listed.contains(".."));
    QVERIFY(listed.contains("mmc"));
    QCOMPARE(listed.last(), QStringLiteral("anim.gif"));
    // An empty start is the root too.
    ZBrowser3 empty("");
    QCOMPARE(empty.folder(), QStringLiteral("/"));
}

void TestBrowsers::upFromTheFirstLevel()
{
    // Row 0 is ".." in both folders, so two clicks lead from /mmc/t to /mmc and on to /. The same
    // list object is refilled at each step, so the pointer stays good.
    ZBrowser2 picker("/mmc/t");
    auto *list = picker.findChild<ZListBox *>();
    list->setCurrentItem(0);
    picker.brClicked();
    QCOMPARE(picker.folder(), QStringLiteral("/mmc"));
    list->setCurrentItem(0);
    picker.brClicked();
    QCOMPARE(picker.folder(), QStringLiteral("/"));
    QVERIFY(!rows(list).contains(".."));
}

void TestBrowsers::choosing_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("written"); // AM/Wallpath or AM/AnimationImage; "": none, open
    QTest::addColumn<QString>("folder"); // listed afterwards, when the picker stays open
    // Held as int because the column is an int: Qt Test checks the type of each value against its
    // column.
    const int centre = Qt::Key_Return;
    const int select = Ezx::Keys::SoftLeft;
    // Guards the join at the root: the stored path is "/anim.gif", with one slash.
    QTest::newRow("3: centre key on a file in the root") << "ZBrowser3"
                                                         << "/"
                                                         << "anim.gif" << centre << "/anim.gif"
                                                         << "";
    QTest::newRow("3: Select on a file") << "ZBrowser3"
                                         << "/mmc/t/alpha"
                                         << "file.gif" << select << "/mmc/t/alpha/file.gif"
                                         << "";
    // For ZBrowser3 a folder is only a way to a file, so both keys walk into it and store nothing.
    QTest::newRow("3: centre key on a folder") << "ZBrowser3"
                                               << "/mmc/t"
                                               << "alpha" << centre << ""
                                               << "/mmc/t/alpha";
    QTest::newRow("3: Select on a folder") << "ZBrowser3"
                                           << "/mmc/t"
                                           << "alpha" << select << ""
                                           << "/mmc/t/alpha";
    // For ZBrowser2 the folder is the choice itself: Select stores it and closes, while the centre
    // key walks into it.
    QTest::newRow("2: Select on a folder") << "ZBrowser2"
                                           << "/mmc/t"
                                           << "alpha" << select << "/mmc/t/alpha"
                                           << "";
    QTest::newRow("2: Select in the root") << "ZBrowser2"
                                           << "/"
                                           << "mmc" << select << "/mmc"
                                           << "";
    QTest::newRow("2: centre key on a folder") << "ZBrowser2"
                                               << "/mmc/t"
                                               << "alpha" << centre << ""
                                               << "/mmc/t/alpha";
    // The centre key goes into a file as if it were a folder: folder() becomes the file's path,
    // the list is empty and the picker stays open.
    QTest::newRow("2: centre key on a file lists nothing") << "ZBrowser2"
                                                           << "/mmc/t"
                                                           << "beta.txt" << centre << ""
                                                           << "/mmc/t/beta.txt";
    // A file or ".." is never the changer's folder: the folder in view is.
    QTest::newRow("2: Select on the parent row") << "ZBrowser2"
                                                 << "/mmc/t"
                                                 << ".." << select << "/mmc/t"
                                                 << "";
    QTest::newRow("2: Select on a file") << "ZBrowser2"
                                         << "/mmc/t"
                                         << "beta.txt" << select << "/mmc/t"
                                         << "";
    QTest::newRow("2: Select on a file in the root") << "ZBrowser2"
                                                     << "/"
                                                     << "anim.gif" << select << "/"
                                                     << "";
}

// Runs one picker for real: highlights the row, presses the key, then checks the setting and
// whether the picker stayed open. An empty written column stands for both "nothing stored" and
// "still open".
void TestBrowsers::choosing()
{
    QFETCH(QString, picker);
    QFETCH(QString, start);
    QFETCH(QString, row);
    QFETCH(int, key);
    QFETCH(QString, written);
    QFETCH(QString, folder);
    const QString configKey = picker == "ZBrowser2" ? "Wallpath" : "AnimationImage";
    std::unique_ptr<PhoneBrowser> dialog = makePicker(picker, start);
    auto *list = dialog->findChild<ZListBox *>();
    QString listed;
    bool openAfter = false;
    // Registered before exec(), which does not return until the picker closes; the steps run while
    // it is open.
    whenShown<PhoneBrowser>([&](PhoneBrowser *shown) {
        // indexOf() gives -1 for a name that is not listed, and the check after it catches that
        // before a key is pressed.
        list->setCurrentItem(int(rows(list).indexOf(row)));
        QVERIFY(list->currentItem() >= 0);
        press(key);
        openAfter = shown->isVisible();
        listed = shown->folder();
        // A picker that walked into a folder is still open and has to be cancelled, or exec()
        // would not return.
        if (openAfter)
            press(Ezx::Keys::Cancel);
    });
    QCOMPARE(dialog->exec(), 0);
    // The phone starts without a settings file, so an empty value here means that the picker wrote
    // nothing.
    QCOMPARE(m_phone->config("AM", configKey), written);
    QCOMPARE(openAfter, written.isEmpty());
    if (openAfter) {
        QCOMPARE(listed, folder);
        if (folder.endsWith(".txt"))
            QCOMPARE(list->count(), 0);
    }
}

void TestBrowsers::startFolder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("start");
    QTest::newRow("a folder") << "/mmc/t/alpha"
                              << "/mmc/t/alpha";
    QTest::newRow("a file") << "/mmc/t/alpha/file.gif"
                            << "/mmc/t/alpha";
    // Climbs to the nearest folder that exists: neither "deeper" nor "gone" does, so /mmc/t is
    // left.
    QTest::newRow("a folder gone") << "/mmc/t/gone/deeper"
                                   << "/mmc/t";
    // Here ".." is resolved, unlike in join().
    QTest::newRow("with a parent step") << "/mmc/t/alpha/.."
                                        << "/mmc/t";
    // More steps up than there are levels end at the phone's root, not in the computer's own /etc.
    QTest::newRow("out of the phone") << "/../../etc"
                                      << "/";
    QTest::newRow("off") << "No"
                         << "/";
    QTest::newRow("empty") << ""
                           << "/";
}

void TestBrowsers::startFolder()
{
    QFETCH(QString, setting);
    QFETCH(QString, start);
    QCOMPARE(FolderListing::startFolder(setting), start);
}

// Each picker is titled after the setting it chooses.
void TestBrowsers::titles()
{
    // The run's language file gives every text as its key.
    QCOMPARE(ZBrowser2("/").getMainWidgetTitle(), QStringLiteral("WALLPATH"));
    QCOMPARE(ZBrowser3("/").getMainWidgetTitle(), QStringLiteral("IMAGE"));
}

void TestBrowsers::tenThousandEntries()
{
    QVERIFY(QDir().mkpath(m_phone->path("/mmc/big/sub")));
    for (int i = 0; i < 10000; ++i) {
        // Padded with zeros to five digits, so that sorting by name is also sorting by number:
        // f00000 first, f09999 last.
        QFile file(m_phone->path(QStringLiteral("/mmc/big/f%1").arg(i, 5, 10, QLatin1Char('0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ZBrowser3 picker("/mmc/big");
    const QStringList listed = rows(picker.findChild<ZListBox *>());
    // The 10000 files, the folder "sub" and the ".." row.
    QCOMPARE(listed.size(), 10002);
    QCOMPARE(listed.mid(0, 3), QStringList({ "..", "sub", "f00000" }));
    QCOMPARE(listed.last(), QStringLiteral("f09999"));
}

// A link to its own folder can be walked into for ever, one listing at a time; links that
// point at each other are neither folder nor file and are not listed.
void TestBrowsers::linkLoops()
{
    QVERIFY(QDir().mkpath(m_phone->path("/mmc/loop")));
    // The target is relative, so it is resolved from the folder the link lies in: self is
    // /mmc/loop again.
    QVERIFY(QFile::link(".", m_phone->path("/mmc/loop/self")));
    QVERIFY(QFile::link("b", m_phone->path("/mmc/loop/a")));
    QVERIFY(QFile::link("a", m_phone->path("/mmc/loop/b")));
    ZBrowser2 picker("/mmc/loop");
    auto *list = picker.findChild<ZListBox *>();
    QCOMPARE(rows(list), QStringList({ "..", "self" }));
    // Row 1 is "self" at every depth. Each step adds "/self" to the path instead of resolving the
    // link, and twenty of them stay below the forty links Linux follows in one path.
    for (int depth = 1; depth <= 20; ++depth) {
        list->setCurrentItem(1);
        picker.brClicked();
        QCOMPARE(rows(list), QStringList({ "..", "self" }));
    }
    QCOMPARE(picker.folder(), "/mmc/loop" + QString("/self").repeated(20));
}

// The .moc file has to be included after the class, because the class with Q_OBJECT is declared in
// this source file and not in a header.
SETTINGS_TEST_MAIN(TestBrowsers)
#include "tst_browsers.moc"
