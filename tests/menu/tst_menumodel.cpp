// The menu model on small registry, menu-tree and language fixtures: which entries a folder
// shows and how, its title, and the positions remembered on the way down and back.

#include "menumodel.h"
#include "testmain.h"
#include "zconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Menu::Model;
using Menu::Position;

namespace Menu {
// Readable failures: "(selection, first)".
char *toString(const Position &p)
{
    // Stands in namespace Menu because QCOMPARE finds toString by argument-dependent lookup. The
    // char array it returns is a heap copy that QtTest deletes after printing.
    return QTest::toString(QStringLiteral("(%1, %2)").arg(p.selection).arg(p.first));
}
} // namespace Menu

namespace {

// Serves both as the folder id handed to load() and as the first part of the expected menuPath.
const QString Main = QLatin1String(Menu::MainMenuId);

// The sections differ in what they lack. The second has no Name. Only the first has an Action. The
// fourth has no Directory, yet its icon is a path. The two with Type = 1 are folders.
const QByteArray Dump = R"([11111111-0000-0000-0000-000000000001]
Name = Mail
Directory = ../../usr/SYSqtapp/mail
BigIcon = mail_small
Action = Compose

[11111111-0000-0000-0000-000000000002]
Directory = ../../usr/SYSqtapp/hidden
BigIcon = hidden_small

[11111111-0000-0000-0000-000000000003]
Name = Blocks
Directory = ../../mmc/mmca1/apps/x
BigIcon = icons/x_usr.png

[11111111-0000-0000-0000-000000000004]
Name = Loose
BigIcon = img/a.png

[f0000000-0000-0000-0000-000000000001]
Name = Games
Type = 1

[f0000000-0000-0000-0000-000000000002]
Name = Nothing Here
Type = 1
)";

// The main menu lists an id the dump does not know and one with no Name: neither is shown.
const QByteArray Tree = R"([2a58c0d6-05c6-45aa-8938-63059d41a4e9]
Items = 11111111-0000-0000-0000-000000000001;11111111-0000-0000-0000-000000000002;99999999-0000-0000-0000-000000000009;11111111-0000-0000-0000-000000000003;f0000000-0000-0000-0000-000000000001;11111111-0000-0000-0000-000000000004

[f0000000-0000-0000-0000-000000000001]
Items = 11111111-0000-0000-0000-000000000001;11111111-0000-0000-0000-000000000003

[f0000000-0000-0000-0000-000000000002]
Items =
)";

// Blocks, Loose and Nothing Here are left out on purpose, so the tests also see the fallback to
// the untranslated name.
const QByteArray Language = "[TRANSLATE]\nMAIN = Menu principal\nMail = Correo\nGames = Juegos\n";

} // namespace

class TestMenuModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before each test function and again before each data row, so no row sees
    // files that another row rewrote.
    void init();

    void installDirectory_data();
    void installDirectory();
    void resolveIcon_data();
    void resolveIcon();

    void mainMenuShowsNamedEntries();
    void folderTitles_data();
    void folderTitles();
    void emptyFolderKeepsTheStartPosition();
    void positionComesBackWhenLeaving();
    void deepFoldersRememberOnlyTheFirstFiveDepths();
    void newMenuStartsAtTheMainMenu();

private:
    bool write(const QString &name, const QByteArray &content);
    QString load(Model &m, const QString &folder);

    // Owns the fixture directory. Replacing the pointer in init() destroys the previous
    // QTemporaryDir, which removes its files from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMenuModel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(write(QStringLiteral("AMmenu"), Dump));
    QVERIFY(write(QStringLiteral("UserMenuTree"), Tree));
    QVERIFY(write(QStringLiteral("en-us"), Language));
}

// WriteOnly truncates, so writing a name a second time replaces the whole file;
// mainMenuShowsNamedEntries relies on that to swap the language. The result is false when the file
// does not open or takes fewer bytes than given. The data is flushed when file goes out of scope.
bool TestMenuModel::write(const QString &name, const QByteArray &content)
{
    QFile file(m_dir->filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Opens the three files afresh on each call, so a file rewritten between two calls takes effect on
// the second. The order in the braces matters: registry dump, menu tree, language. Returns the
// title that loadFolder gives, and leaves everything else in m.
QString TestMenuModel::load(Model &m, const QString &folder)
{
    const ZConfig dump(m_dir->filePath(QStringLiteral("AMmenu")), false);
    const ZConfig tree(m_dir->filePath(QStringLiteral("UserMenuTree")), false);
    const ZConfig language(m_dir->filePath(QStringLiteral("en-us")), false);
    return Menu::loadFolder(m, folder, { dump, tree, language });
}

void TestMenuModel::installDirectory_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("expected");
    // The leading "../.." goes and the rest stays, slash included, which makes the path absolute.
    QTest::newRow("system folder") << "../../usr/SYSqtapp/x"
                                   << "/usr/SYSqtapp/x";
    QTest::newRow("absolute") << "/mmc/mmca1/x"
                              << "/mmc/mmca1/x";
    QTest::newRow("nothing but the prefix") << "../.."
                                            << "";
    // Only the last "../.." counts: a third level up keeps the text as it is.
    QTest::newRow("three levels up") << "../../../x"
                                     << "../../../x";
    // Here "../.." begins at index 2, not at the start, so the text comes back unchanged.
    QTest::newRow("prefix later on") << "a/../../x"
                                     << "a/../../x";
    QTest::newRow("one level up") << "../x"
                                  << "../x";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMenuModel::installDirectory()
{
    QFETCH(QString, directory);
    QFETCH(QString, expected);
    QCOMPARE(Menu::installDirectory(directory), expected);
}

// The directory column holds paths in the form installDirectory gives, not the raw "../../" form
// of the registry. The rows turn on the slash: an icon with one is a path, an icon without one is
// a platform icon's name.
void TestMenuModel::resolveIcon_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative path inside the directory") << "/mmc/mmca1/apps/x"
                                                        << "icons/x_usr.png"
                                                        << "/mmc/mmca1/apps/x/icons/x_usr.png";
    QTest::newRow("a file-like name is still a platform icon") << "/mmc/mmca1/apps/x"
                                                               << "x_usr.png"
                                                               << "x_usr.png";
    // An empty directory still gets the joining slash: "" + "/" + "img/a.png" gives "/img/a.png".
    QTest::newRow("no directory: from the root") << ""
                                                 << "img/a.png"
                                                 << "/img/a.png";
    QTest::newRow("absolute path") << "/apps/x"
                                   << "/other/b.png"
                                   << "/other/b.png";
    // An empty icon must stay empty. Joined like a relative path it would become "/apps/x/", which
    // looks like a picture's path but names a directory.
    QTest::newRow("no icon") << "/apps/x"
                             << ""
                             << "";
}

void TestMenuModel::resolveIcon()
{
    QFETCH(QString, directory);
    QFETCH(QString, icon);
    QFETCH(QString, expected);
    QCOMPARE(Menu::resolveIcon(directory, icon), expected);
}

void TestMenuModel::mainMenuShowsNamedEntries()
{
    Model m;
    QCOMPARE(load(m, Main), QStringLiteral("Menu principal"));
    QCOMPARE(m.menuFolder, Main);
    // menuItems keeps all six ids of the Items line, while menuCount and the lists below hold only
    // the four that are shown. An index into one is therefore no index into the other: Blocks is
    // at 3 in menuItems and at 1 in menuIds.
    QCOMPARE(m.menuItems.size(), 6);
    QCOMPARE(m.menuCount, 4);
    // The order is that of the Items line, not of the dump: the folder comes before Loose,
    // although the dump has it after.
    QCOMPARE(m.menuIds,
        QStringList(
            { "11111111-0000-0000-0000-000000000001", "11111111-0000-0000-0000-000000000003",
                "f0000000-0000-0000-0000-000000000001", "11111111-0000-0000-0000-000000000004" }));
    // Translated where the language has the name, the name itself where it has not.
    QCOMPARE(m.menuNames, QStringList({ "Correo", "Blocks", "Juegos", "Loose" }));
    // Blocks goes through both path steps: "../../mmc/mmca1/apps/x" becomes "/mmc/mmca1/apps/x",
    // then "icons/x_usr.png" is joined to it. Games has no BigIcon and keeps an empty string, so
    // that the lists stay aligned.
    QCOMPARE(m.menuIcons,
        QStringList({ "mail_small", "/mmc/mmca1/apps/x/icons/x_usr.png", "", "/img/a.png" }));
    // An entry without an Action gets "-" rather than an empty string.
    QCOMPARE(m.menuActions, QStringList({ "Compose", "-", "-", "-" }));

    // Without the language's MAIN the title has its default.
    QVERIFY(write(QStringLiteral("en-us"), "[TRANSLATE]\nMail = Correo\n"));
    QCOMPARE(load(m, Main), QStringLiteral("Main Menu"));
}

void TestMenuModel::folderTitles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    QTest::newRow("translated") << "f0000000-0000-0000-0000-000000000001"
                                << "Juegos" << 2;
    QTest::newRow("empty Items, untranslated Name") << "f0000000-0000-0000-0000-000000000002"
                                                    << "Nothing Here" << 0;
    // This id is in neither the dump nor the tree. Loading it gives an empty folder with an empty
    // title instead of failing.
    QTest::newRow("a folder nobody knows") << "f0000000-0000-0000-0000-00000000dead"
                                           << "" << 0;
}

void TestMenuModel::folderTitles()
{
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(int, count);
    Model m;
    QCOMPARE(load(m, folder), title);
    QCOMPARE(m.menuCount, count);
    // The lists run parallel to each other and must be as long as menuCount, since one index is
    // used for all of them.
    QCOMPARE(m.menuNames.size(), count);
    QCOMPARE(m.menuIds.size(), count);
}

void TestMenuModel::emptyFolderKeepsTheStartPosition()
{
    Model m;
    m.menuDepth = 1;
    // A remembered position for the depth being loaded. With no entries, (4, 2) would point past
    // the end of the folder, so the load must give (1, 0) instead.
    m.savedPositions[1] = Position { 4, 2 };
    load(m, QStringLiteral("f0000000-0000-0000-0000-000000000002"));
    QCOMPARE(m.menuCount, 0);
    QCOMPARE(m.menuSelection, 1);
    QCOMPARE(m.menuFirst, 0);
}

void TestMenuModel::positionComesBackWhenLeaving()
{
    const QString games = QStringLiteral("f0000000-0000-0000-0000-000000000001");
    Model m;
    load(m, Main);
    // The main menu has only four entries, so (5, 3) lies beyond them. The pair is chosen to be
    // unmistakable, and the check further down expects it back as it was, not clamped to the
    // count.
    m.menuSelection = 5;
    m.menuFirst = 3;
    // A direction left over from a key press. It has to be NoSlide by the time LeaveFolder
    // returns, or the parent folder would appear with a slide nobody asked for.
    m.slideDirection = Menu::FromRight;

    // EnterFolder only returns the id to show; the entries change when that id is passed to
    // load().
    QCOMPARE(Menu::EnterFolder(m, games), games);
    load(m, games);
    QCOMPARE(m.menuDepth, 1);
    // The path holds one id per level, joined by semicolons, so the number of semicolons equals
    // the depth.
    QCOMPARE(m.menuPath, Main + QLatin1Char(';') + games);
    QCOMPARE(Position({ m.menuSelection, m.menuFirst }), Position({ 1, 0 }));
    // A place inside the folder that must be forgotten on leaving; the last check of this test
    // would otherwise see 2.
    m.menuSelection = 2;

    QCOMPARE(Menu::LeaveFolder(m), Main);
    QCOMPARE(m.slideDirection, int(Menu::NoSlide));
    load(m, Main);
    QCOMPARE(m.menuDepth, 0);
    QCOMPARE(m.menuPath, Main);
    QCOMPARE(Position({ m.menuSelection, m.menuFirst }), Position({ 5, 3 }));

    // Going in again starts the folder afresh, not where it was left.
    load(m, Menu::EnterFolder(m, games));
    QCOMPARE(Position({ m.menuSelection, m.menuFirst }), Position({ 1, 0 }));
}

// The same folder id is used at every level below the main menu, so the positions can only come
// back right if they are kept by depth and not by folder id.
void TestMenuModel::deepFoldersRememberOnlyTheFirstFiveDepths()
{
    // Eight folders down, each holding the next: every level is "Games", which has entries.
    const QString games = QStringLiteral("f0000000-0000-0000-0000-000000000001");
    Model m;
    load(m, Main);
    for (int depth = 0; depth < 8; ++depth) {
        QCOMPARE(m.menuDepth, depth);
        QCOMPARE(Position({ m.menuSelection, m.menuFirst }), Position({ 1, 0 }));
        // Depth 0 is left at (2, 0), depth 1 at (3, 1), and so on to (9, 7) at depth 7, so a
        // position restored from the wrong level shows up.
        m.menuSelection = depth + 2; // a different place at every level
        m.menuFirst = depth;
        load(m, Menu::EnterFolder(m, games));
    }
    // The depth goes on counting past the remembered levels; otherwise the way back up would end
    // too early.
    QCOMPARE(m.menuDepth, 8);
    QCOMPARE(m.menuPath.count(QLatin1Char(';')), 8);

    for (int depth = 7; depth >= 0; --depth) {
        const QString parent = Menu::LeaveFolder(m);
        // The main menu is the parent only on the last step; before that the path still ends in
        // the repeated folder.
        QCOMPARE(parent, depth == 0 ? Main : games);
        load(m, parent);
        QCOMPARE(m.menuDepth, depth);
        QCOMPARE(m.menuPath.count(QLatin1Char(';')), depth);
        // With five remembered depths, depth 4 comes back as (6, 4), while depths 5 to 7 start
        // again at (1, 0).
        const Position expected
            = depth < Menu::RememberedDepths ? Position { depth + 2, depth } : Position { 1, 0 };
        QCOMPARE(Position({ m.menuSelection, m.menuFirst }), expected);
    }
    QCOMPARE(m.menuPath, Main);
}

void TestMenuModel::newMenuStartsAtTheMainMenu()
{
    const QString games = QStringLiteral("f0000000-0000-0000-0000-000000000001");
    Model m;
    load(m, Main);
    m.menuSelection = 3;
    load(m, Menu::EnterFolder(m, games));
    load(m, Menu::EnterFolder(m, games));

    // The last menu was closed two folders down, in the middle of a slide.
    m.slideDirection = Menu::FromLeft;
    // The model still carries depth 2, a path of three ids and the selection 3 saved for the main
    // menu. startMenu has to clear all of it before the first load, or the new menu would open on
    // the third entry.
    Menu::startMenu(m);
    QCOMPARE(m.slideDirection, int(Menu::NoSlide));
    QCOMPARE(m.menuDepth, 0);
    QCOMPARE(m.menuPath, Main);
    for (const Position &p : m.savedPositions)
        QCOMPARE(p, Position({ 1, 0 }));
    load(m, Main);
    QCOMPARE(Position({ m.menuSelection, m.menuFirst }), Position({ 1, 0 }));
}

SORBENIX_TEST_GUILESS_MAIN(TestMenuModel)
#include "tst_menumodel.moc"
