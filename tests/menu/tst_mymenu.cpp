// The menu dialog on a small phone: where the row and the big picture stand, the wraps of the
// arrow keys, the slide, the big picture's four lookups, what choosing an entry sends on the
// bus, going down and back up, closing, and the language change.

#include "../desktop/desktopfixture.h"

#include "menumodel.h"
#include "mymenu.h"
#include "platformserver.h"
#include "qcopchannel.h"
#include "wirenames.h"
#include "zapplication.h"
#include "zimage.h"
#include "zlabel.h"

#include <QProcess>
#include <QTimer>

#include <memory>
#include <vector>

using namespace DesktopFixture;

namespace {

// These are paths as the phone sees them; m_phone->path() and m_phone->write() turn them into
// places in the test's own phone. Theme has to match the CurrentSkin that init() writes, because
// the pictures are installed below it and the menu looks for them there.
const QString Theme = QStringLiteral("/usr/language/theme/T");
const QString Registry = QStringLiteral("/usr/data_resource/preloadapps/SysRegistry");
const QString Tree = QStringLiteral("/ezxlocal/download/appwrite/am/UserMenuTree");
const QString FolderId = QStringLiteral("f0000000-0000-0000-0000-000000000001");
// Registered as a folder by phoneWith() but given no section in the menu tree, and that is what
// makes it empty.
const QString EmptyFolderId = QStringLiteral("f0000000-0000-0000-0000-000000000002");
const QString ActionId = QStringLiteral("a0000000-0000-0000-0000-000000000001");

// The row's y and the big picture's y below a 24-pixel header and a 30-pixel soft-key bar.
constexpr int RowY = 290 - 54;
// The 320-pixel screen less header and soft-key bar leaves 266 pixels. Half of that is 133, and 65
// less gives 68, so the 80-pixel picture covers y 68 to 147.
constexpr int BigY = (320 - 54) / 2 - 65;

// The number is padded to twelve decimal digits so that the id keeps the shape of a UUID:
// entryId(12) ends in "000000000012". The registry, the tree and the launch message all have to
// agree on this form.
QString entryId(int n)
{
    return QStringLiteral("e0000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// A colour of its own for each entry's pictures.
QColor entryColor(int n)
{
    // The hue steps by 37 degrees, which shares no factor with 360, so no hue comes back before
    // entry 360: entry 1 has hue 37, entry 10 has 370 - 360 = 10. The brightness stays between 200
    // and 249, within the 255 that fromHsv accepts.
    return QColor::fromHsv((n * 37) % 360, 255, 200 + n % 50);
}

// The test pictures are of one colour, so a single pixel tells which entry a picture belongs to,
// even after scaling. The picture must not be null: it would have no pixel to read.
QRgb centre(const QPixmap &picture)
{
    return picture.toImage().pixel(picture.width() / 2, picture.height() / 2);
}

} // namespace

// Each test first writes the phone's files, then builds a MyMenu, which reads them as it is
// constructed, and drives it with key clicks. Results are read from the dialog's named child
// widgets and from Menu::model(), which is shared by all menus of the process and outlives each of
// them. Tests of bus traffic start a listening process before the menu, so that nothing is sent
// too early to be heard.
class TestMyMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rowAndArrows_data();
    void rowAndArrows();
    void keysWrapAround_data();
    void keysWrapAround();
    void bigPictureSlidesIn_data();
    void bigPictureSlidesIn();
    void bigPictureLookups_data();
    void bigPictureLookups();
    void choosingSendsWhatTheTypeSays_data();
    void choosingSendsWhatTheTypeSays();
    void folderAndBack();
    void emptyFolderStaysPut();
    void cancelKeysCloseFromAnyFolder_data();
    void cancelKeysCloseFromAnyFolder();
    void newMenuReadsTheRegistriesAgain();
    void languageChangeReloadsTheFolder();

private:
    // count applications "App n" with pictures of their own, and the main menu listing them
    // (plus the given extra ids at the end).
    void phoneWith(int count, const QStringList &extra = {});
    static QStringList ids(int count);
    QProcess *listen(const char *channel);
    static QByteArray nextLine(QProcess *process);
    static ZImage *image(MyMenu &menu, const char *name);
    static QString label(MyMenu &menu);

    // Made anew by init() for every test and every data row, so no file written by one row is
    // there for the next.
    std::unique_ptr<Phone> m_phone;
    // Owns the listening processes. The pointers that listen() hands out stay valid until
    // cleanup() clears this list.
    std::vector<std::unique_ptr<QProcess>> m_children;
};

// Sets up what all tests share: the current theme, its two arrow pictures and the English texts.
// The arrows are 9 pixels wide on purpose, since rowAndArrows() expects them scaled to 7. Of the
// entry names only "Folder" has a translation, "Things"; "App 0" or "Nothing" appear as the
// registry has them.
void TestMyMenu::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    QVERIFY(m_phone->write(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg"),
        "[THEME_GROUP_LOG]\nCurrentSkin = " + Theme.toUtf8() + "\n"));
    QVERIFY(writeImage(m_phone->path(Theme + "/left_nav_icon_std.png"), solidImage(9, 9, Qt::red)));
    QVERIFY(
        writeImage(m_phone->path(Theme + "/right_nav_icon_std.png"), solidImage(9, 9, Qt::blue)));
    QVERIFY(writeAppFile(QStringLiteral("languages/en-us"),
        "[COMMON]\nMENU_MAIN = Main\nMENU_SELECT = Select\nMENU_BACK = Back\n"
        "[TRANSLATE]\nMAIN = Apps\nFolder = Things\n"));
}

void TestMyMenu::cleanup()
{
    // Closing the write channel gives the peer the end of its standard input. One that has not
    // ended 5 s later is killed, and the QProcess destructor run by clear() waits for it, so no
    // peer lives on into the next test.
    for (const auto &child : m_children) {
        child->closeWriteChannel();
        if (!child->waitForFinished(5000))
            child->kill();
    }
    m_children.clear();
    m_phone.reset();
}

QStringList TestMyMenu::ids(int count)
{
    QStringList list;
    for (int n = 0; n < count; ++n)
        list << entryId(n);
    return list;
}

// Each application gets a 40-pixel "_small" and an 80-pixel "_big" picture of the same colour, so
// colour tells the entry and size tells the scaling. The folders and the action are always
// registered, but the main menu shows them only when their ids are in extra. The folder lists
// entries 1 and 2 whatever the count, and both are registered only from a count of 3 up. Calling
// this again replaces both files, as newMenuReadsTheRegistriesAgain() does.
void TestMyMenu::phoneWith(int count, const QStringList &extra)
{
    QByteArray registry;
    for (int n = 0; n < count; ++n) {
        const QByteArray stem = "e" + QByteArray::number(n);
        registry += "[" + entryId(n).toUtf8() + "]\nName = App " + QByteArray::number(n)
            + "\nBigIcon = " + stem + "_small\nType = 2\n\n";
        QVERIFY(writeImage(
            m_phone->path(Theme + "/" + stem + "_small.png"), solidImage(40, 40, entryColor(n))));
        QVERIFY(writeImage(
            m_phone->path(Theme + "/" + stem + "_big.png"), solidImage(80, 80, entryColor(n))));
    }
    registry += "[" + FolderId.toUtf8() + "]\nName = Folder\nType = 1\n\n";
    registry += "[" + EmptyFolderId.toUtf8() + "]\nName = Nothing\nType = 1\n\n";
    registry += "[" + ActionId.toUtf8() + "]\nName = Snap\nType = 4\nAction = TakingPhoto\n";
    QVERIFY(m_phone->write(Registry, registry));
    QVERIFY(m_phone->write(Tree,
        "[" + QByteArray(Menu::MainMenuId) + "]\nItems = "
            + (ids(count) + extra).join(QLatin1Char(';')).toUtf8() + "\n[" + FolderId.toUtf8()
            + "]\nItems = " + entryId(1).toUtf8() + ";" + entryId(2).toUtf8() + "\n"));
}

// Returns a peer that has already said "ready", so a message sent after this call finds its
// listener. Returns null when the process does not start or says something else; in the second
// case it is already in m_children and cleanup() ends it. Its error output goes to the test's own,
// which keeps the lines read by nextLine() to what the peer reports.
QProcess *TestMyMenu::listen(const char *channel)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QStringLiteral(ZMSG_PEER), { QStringLiteral("listen"), QLatin1String(channel) });
    if (!child->waitForStarted(5000))
        return nullptr;
    m_children.push_back(std::move(child));
    QProcess *peer = m_children.back().get();
    return nextLine(peer) == "ready" ? peer : nullptr;
}

QByteArray TestMyMenu::nextLine(QProcess *process)
{
    // One wait can end with only part of a line, hence the loop. After 10 s without new data the
    // result is empty, which matches no expected line, so the caller's comparison fails instead of
    // hanging.
    while (!process->canReadLine()) {
        if (!process->waitForReadyRead(10000))
            return QByteArray();
    }
    return process->readLine().trimmed();
}

ZImage *TestMyMenu::image(MyMenu &menu, const char *name)
{
    return menu.findChild<ZImage *>(QLatin1String(name));
}

QString TestMyMenu::label(MyMenu &menu)
{
    return menu.findChild<ZLabel *>(QStringLiteral("nameLabel"))->text();
}

void TestMyMenu::rowAndArrows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lefts"); // Left presses before looking
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("selected"); // slot 1..8
    QTest::addColumn<bool>("leftArrow");
    QTest::addColumn<bool>("rightArrow");
    QTest::newRow("5 entries") << 5 << 0 << 58 << 1 << false << false;
    QTest::newRow("5 entries, wrapped to the last") << 5 << 1 << 58 << 5 << false << false;
    QTest::newRow("20 entries") << 20 << 0 << 23 << 1 << false << true;
    QTest::newRow("20 entries, wrapped to the last") << 20 << 1 << 23 << 8 << true << false;
    // The first Left wraps to entry 19 in slot 8, with entries 12 to 19 in the window. Seven more
    // reach entry 12 in slot 1, and the ninth moves the window to 11 to 18. Entries remain on both
    // sides, so both arrows show.
    QTest::newRow("20 entries, window in the middle") << 20 << 9 << 23 << 1 << true << true;
}

void TestMyMenu::rowAndArrows()
{
    QFETCH(int, count);
    QFETCH(int, lefts);
    QFETCH(int, x0);
    QFETCH(int, selected);
    QFETCH(bool, leftArrow);
    QFETCH(bool, rightArrow);
    phoneWith(count);
    MyMenu menu(QStringLiteral("Principal"));
    QCOMPARE(menu.rowY(), RowY);
    QCOMPARE(menu.bigY(), BigY);
    // The title is the translation of MAIN in the language file, not the text given to the
    // constructor.
    QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Apps"));
    for (int i = 0; i < lefts; ++i)
        QTest::keyClick(&menu, Qt::Key_Left);

    for (int k = 1; k <= 8; ++k) {
        ZImage *slot = image(menu, ("slotImage" + QByteArray::number(k)).constData());
        QVERIFY(slot);
        const bool isSelected = k == selected;
        // The selected picture is 24 pixels instead of 20: 2 to the left keeps it centred on its
        // slot, 4 up keeps its lower edge on that of the row (232 + 24 = 236 + 20). Slot 5 of five
        // entries is thus expected at x 58 + 100 - 2 = 156. Slots without an entry keep their
        // places too; only their picture is not checked.
        const QPoint expected(
            x0 + 25 * (k - 1) - (isSelected ? 2 : 0), RowY - (isSelected ? 4 : 0));
        QCOMPARE(slot->pos(), expected);
        if (k <= count)
            QCOMPARE(slot->pixmap().size(), isSelected ? QSize(24, 24) : QSize(20, 20));
    }
    // An arrow that does not show has no picture (the phone's blank one is not installed here).
    QCOMPARE(!image(menu, "leftArrow")->pixmap().isNull(), leftArrow);
    QCOMPARE(!image(menu, "rightArrow")->pixmap().isNull(), rightArrow);
    if (leftArrow)
        QCOMPARE(image(menu, "leftArrow")->pixmap().size(), QSize(7, 7));
    QCOMPARE(image(menu, "leftArrow")->pos(), QPoint(6, RowY + 6));
    // Mirrors the left arrow: 227 + 7 = 234 leaves the same 6 pixels to the edge of the 240-pixel
    // screen.
    QCOMPARE(image(menu, "rightArrow")->pos(), QPoint(227, RowY + 6));
}

void TestMyMenu::keysWrapAround_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("name");
    const int l = Qt::Key_Left;
    const int r = Qt::Key_Right;
    QTest::newRow("5: left from the first") << 5 << QList<int> { l } << "App 4";
    QTest::newRow("5: right from the last") << 5 << QList<int> { l, r } << "App 0";
    // Seven presses reach slot 8, which is App 7; the eighth has to scroll the window, not wrap
    // within it.
    QTest::newRow("20: right past slot 8") << 20 << QList<int>(8, r) << "App 8";
    QTest::newRow("20: left from the first") << 20 << QList<int> { l } << "App 19";
    QTest::newRow("20: right from the last") << 20 << QList<int> { l, r } << "App 0";
    // Starts with a Right so that a key that wrongly moved back or reset the selection would show
    // as well.
    QTest::newRow("up, down and others do nothing")
        << 5 << QList<int> { r, Qt::Key_Up, Qt::Key_Down, Qt::Key_5, Qt::Key_F1 } << "App 1";
}

void TestMyMenu::keysWrapAround()
{
    QFETCH(int, count);
    QFETCH(QList<int>, keys);
    QFETCH(QString, name);
    phoneWith(count);
    MyMenu menu(QStringLiteral("Principal"));
    QCOMPARE(label(menu), QStringLiteral("App 0"));
    for (int key : keys)
        QTest::keyClick(&menu, Qt::Key(key));
    QCOMPARE(label(menu), name);
    const Menu::Model &m = Menu::model();
    // The label and the shared model have to agree; selectedIndex() counts over the whole folder,
    // not over the eight slots.
    QCOMPARE(m.menuNames.value(m.selectedIndex()), name);
}

void TestMyMenu::bigPictureSlidesIn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("leaving");
    QTest::addColumn<int>("arriving");
    QTest::addColumn<int>("leftAt"); // where the old picture ends
    // An 80-pixel picture is just out of sight at x -80 on the left and at x 240 on the right.
    // Right pushes the old picture out to the left, Left pushes it out to the right.
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << 1 << -80;
    QTest::newRow("left, wrapping") << int(Qt::Key_Left) << 0 << 4 << 240;
}

void TestMyMenu::bigPictureSlidesIn()
{
    QFETCH(int, key);
    QFETCH(int, leaving);
    QFETCH(int, arriving);
    QFETCH(int, leftAt);
    phoneWith(5);
    MyMenu menu(QStringLiteral("Principal"));
    ZImage *resting = image(menu, "bigImage");
    ZImage *incoming = image(menu, "incomingImage");
    QCOMPARE(resting->pos(), QPoint(80, BigY));
    QCOMPARE(resting->pixmap().size(), QSize(80, 80));
    QCOMPARE(centre(resting->pixmap()), entryColor(0).rgb());

    QTest::keyClick(&menu, Qt::Key(key));
    // Both pictures are ready before the first step.
    QCOMPARE(centre(resting->pixmap()), entryColor(leaving).rgb());
    QCOMPARE(centre(incoming->pixmap()), entryColor(arriving).rgb());
    // The slide needs the event loop, which runs while this waits; the colours above were read
    // before it had a turn. The resting place is x 80, which centres 80 pixels on a width of 240.
    QTRY_COMPARE(incoming->pos(), QPoint(80, BigY));
    QCOMPARE(resting->pos(), QPoint(leftAt, BigY));

    // The centre key ends the slide with the chosen picture at rest.
    QTest::keyClick(&menu, Qt::Key(key));
    // Sent straight after the arrow key, with no wait between, so it meets a slide that has not
    // finished. The chosen picture must then be in bigImage, with incomingImage parked off the
    // right edge.
    QTest::keyClick(&menu, Qt::Key_Return);
    QCOMPARE(resting->pos(), QPoint(80, BigY));
    QCOMPARE(incoming->pos(), QPoint(240, BigY));
    const Menu::Model &m = Menu::model();
    QCOMPARE(centre(resting->pixmap()), entryColor(m.selectedIndex()).rgb());
}

void TestMyMenu::bigPictureLookups_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("themeIcons"); // installed in the theme, each a colour
    QTest::addColumn<QStringList>("files"); // phone files, each a colour
    // Colours are dealt out in this order, theme icons first. In the first row x_big.png is 0 and
    // x_usr.png is 1, so a winner of 0 means that the big file was preferred although both exist.
    QTest::addColumn<int>("winner"); // index into themeIcons + files; -1: no picture
    QTest::newRow("file: its big file")
        << "/apps/x/x_usr.png" << QStringList()
        << QStringList { "/apps/x/x_big.png", "/apps/x/x_usr.png" } << 0;
    QTest::newRow("file: the file itself without a big one")
        << "/apps/x/x_usr.png" << QStringList() << QStringList { "/apps/x/x_usr.png" } << 0;
    // The icon's name keeps its ".g": the test adds ".png", so the theme holds "calc_std.g.png"
    // next to "calc_big.png".
    QTest::newRow("icon: the big platform icon first")
        << "calc_std.g" << QStringList { "calc_big", "calc_std.g" } << QStringList() << 0;
    QTest::newRow("icon: the platform icon itself")
        << "calc_std.g" << QStringList { "calc_std.g" } << QStringList() << 0;
    QTest::newRow("nothing at all") << "/apps/x/x_usr.png" << QStringList() << QStringList() << -1;
}

void TestMyMenu::bigPictureLookups()
{
    QFETCH(QString, icon);
    QFETCH(QStringList, themeIcons);
    QFETCH(QStringList, files);
    QFETCH(int, winner);
    QList<QColor> colors;
    for (const QString &name : std::as_const(themeIcons)) {
        colors << QColor::fromHsv(int(colors.size()) * 70, 255, 255);
        QVERIFY(writeImage(
            m_phone->path(Theme + "/" + name + ".png"), solidImage(30, 30, colors.last())));
    }
    for (const QString &file : std::as_const(files)) {
        colors << QColor::fromHsv(int(colors.size()) * 70, 255, 255);
        QVERIFY(writeImage(m_phone->path(file), solidImage(30, 30, colors.last())));
    }
    // A registry with this one entry takes the place of phoneWith(), whose entries would bring
    // pictures of their own.
    QVERIFY(m_phone->write(
        Registry, "[" + entryId(0).toUtf8() + "]\nName = X\nBigIcon = " + icon.toUtf8() + "\n"));
    QVERIFY(m_phone->write(
        Tree, "[" + QByteArray(Menu::MainMenuId) + "]\nItems = " + entryId(0).toUtf8() + "\n"));

    MyMenu menu(QStringLiteral("Principal"));
    const QPixmap big = image(menu, "bigImage")->pixmap();
    if (winner < 0) {
        QVERIFY(big.isNull());
        return;
    }
    // The sources are 30 pixels wide, so this also checks that a small picture is scaled up to 80.
    QCOMPARE(big.size(), QSize(80, 80));
    QCOMPARE(centre(big), colors.at(winner).rgb());
}

void TestMyMenu::choosingSendsWhatTheTypeSays_data()
{
    QTest::addColumn<int>("key"); // the centre key or the left soft key
    QTest::addColumn<int>("rights"); // Right presses to reach the entry
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QByteArray>("line"); // empty: nothing on the channel
    QTest::addColumn<QString>("title");

    // The peer prints a message's name and then its data in hex. An application is launched with
    // the 16 bytes of its id, so the hex reads as entryId(1) without the dashes.
    const QByteArray launch = "got launchApp e0000000000000000000000000000001";
    const QByteArray action = "got invokeAction(QString) "
        + Ezx::PlatformServer::stringArg(QStringLiteral("TakingPhoto")).toHex();
    // The main menu here is App 0, App 1, the folder and the action, so one, two and three Right
    // presses reach the kinds under test. Both keys must do the same for each of them.
    for (int key : { int(Qt::Key_Return), int(Qt::Key_F9) }) {
        const QByteArray by = key == Qt::Key_Return ? " (centre key)" : " (soft key)";
        QTest::newRow("application" + by)
            << key << 1 << QByteArray(Ezx::Wire::LauncherChannel) << launch << "Apps";
        QTest::newRow("action" + by)
            << key << 3 << QByteArray(Ezx::Wire::PlatformServerChannel) << action << "Apps";
        QTest::newRow("folder" + by)
            << key << 2 << QByteArray(Ezx::Wire::LauncherChannel) << QByteArray() << "Things";
    }
}

void TestMyMenu::choosingSendsWhatTheTypeSays()
{
    QFETCH(int, key);
    QFETCH(int, rights);
    QFETCH(QByteArray, channel);
    QFETCH(QByteArray, line);
    QFETCH(QString, title);
    phoneWith(2, { FolderId, ActionId });
    QProcess *peer = listen(channel.constData());
    QVERIFY(peer);
    MyMenu menu(QStringLiteral("Principal"));
    menu.show();
    for (int i = 0; i < rights; ++i)
        QTest::keyClick(&menu, Qt::Key_Right);

    QTest::keyClick(&menu, Qt::Key(key));
    QCOMPARE(menu.getMainWidgetTitle(), title);
    // The menu stays open after it starts something.
    QVERIFY(menu.isVisible());
    // A marker after the choice: whatever the choice sent comes before it.
    QCopChannel::send(QString::fromLatin1(channel), "marker()", QByteArray());
    if (!line.isEmpty())
        QCOMPARE(nextLine(peer), line);
    // For the folder rows this is the first line heard, which proves that nothing was sent without
    // waiting out a timeout. For the others it proves that the choice sent one message and no
    // more.
    QCOMPARE(nextLine(peer), QByteArray("got marker()"));
}

void TestMyMenu::folderAndBack()
{
    phoneWith(5, { FolderId });
    MyMenu menu(QStringLiteral("Principal"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&menu, Qt::Key_Right);
    QCOMPARE(label(menu), QStringLiteral("Things"));
    QTest::keyClick(&menu, Qt::Key_Return);
    QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Things"));
    QCOMPARE(label(menu), QStringLiteral("App 1"));
    QCOMPARE(Menu::model().menuCount, 2);
    // Moves away from the folder's first entry, so that going back has to restore the position
    // saved for the main menu and cannot pass by keeping the current one.
    QTest::keyClick(&menu, Qt::Key_Right);

    // Back: the main menu with the folder selected again, and the menu still open.
    menu.show();
    QTest::keyClick(&menu, Qt::Key_F11);
    QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Apps"));
    QCOMPARE(label(menu), QStringLiteral("Things"));
    // The selection counts slots from 1: the folder follows five applications, so it is the sixth.
    QCOMPARE(Menu::model().menuSelection, 6);
    QVERIFY(menu.isVisible());

    // Back on the main menu closes it.
    QTimer::singleShot(0, &menu, [&] { QTest::keyClick(&menu, Qt::Key_F11); });
    // exec() blocks until the dialog closes, so the key is queued beforehand and delivered by the
    // dialog's own event loop.
    QCOMPARE(menu.exec(), 0);
    QVERIFY(!menu.isVisible());
}

void TestMyMenu::emptyFolderStaysPut()
{
    phoneWith(2, { EmptyFolderId });
    MyMenu menu(QStringLiteral("Principal"));
    // Left from the first entry wraps to the last, which is the empty folder.
    QTest::keyClick(&menu, Qt::Key_Left);
    QTest::keyClick(&menu, Qt::Key_Return);
    QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Nothing"));
    // With no entries there is nothing to wrap to or to choose: the selection must stay at slot 1
    // and the window at 0, not slip to 0 or -1.
    for (int key : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Return, Qt::Key_F9 })
        QTest::keyClick(&menu, Qt::Key(key));
    const Menu::Model &m = Menu::model();
    QCOMPARE(m.menuCount, 0);
    QCOMPARE(m.menuSelection, 1);
    QCOMPARE(m.menuFirst, 0);
    QCOMPARE(label(menu), QString());
    QVERIFY(image(menu, "bigImage")->pixmap().isNull());
    QTest::keyClick(&menu, Qt::Key_F11);
    QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Apps"));
    QCOMPARE(label(menu), QStringLiteral("Nothing"));
}

// Unlike F11, which goes up one folder at a time, these two keys close the whole menu from any
// depth; the folder rows tell the two apart.
void TestMyMenu::cancelKeysCloseFromAnyFolder_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inFolder");
    QTest::newRow("hang up, main menu") << int(Qt::Key_F2) << false;
    QTest::newRow("hang up, in a folder") << int(Qt::Key_F2) << true;
    QTest::newRow("cancel, main menu") << int(Qt::Key_F23) << false;
    QTest::newRow("cancel, in a folder") << int(Qt::Key_F23) << true;
}

void TestMyMenu::cancelKeysCloseFromAnyFolder()
{
    QFETCH(int, key);
    QFETCH(bool, inFolder);
    phoneWith(1, { FolderId });
    MyMenu menu(QStringLiteral("Principal"));
    if (inFolder) {
        QTest::keyClick(&menu, Qt::Key_Right);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Things"));
    }
    QTimer::singleShot(0, &menu, [&] { QTest::keyClick(&menu, Qt::Key(key)); });
    QCOMPARE(menu.exec(), 0);
    QVERIFY(!menu.isVisible());
}

void TestMyMenu::newMenuReadsTheRegistriesAgain()
{
    // The first menu goes away while inside the folder, which leaves the shared model one level
    // down. The second must start that model afresh as well as read the changed files.
    phoneWith(2, { FolderId });
    {
        // Closed inside the folder.
        MyMenu menu(QStringLiteral("Principal"));
        QTest::keyClick(&menu, Qt::Key_Left);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Things"));
    }
    // Installed since: the next menu shows it, and starts at the main menu.
    phoneWith(3, { FolderId });
    MyMenu menu(QStringLiteral("Principal"));
    QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Apps"));
    QCOMPARE(Menu::model().menuCount, 4);
    QCOMPARE(Menu::model().menuDepth, 0);
    QTimer::singleShot(0, &menu, [&] { QTest::keyClick(&menu, Qt::Key_F11); });
    // At depth 0 the back key closes the menu; had the old depth survived, it would only go up a
    // level and exec() would not return.
    QCOMPARE(menu.exec(), 0);
}

void TestMyMenu::languageChangeReloadsTheFolder()
{
    phoneWith(1, { FolderId });
    QVERIFY(writeAppFile(QStringLiteral("languages/es-es"),
        "[COMMON]\nMENU_MAIN = Principal\n[TRANSLATE]\nMAIN = Aplicaciones\nFolder = Cosas\n"
        "App 0 = Programa 0\n"));
    MyMenu menu(QStringLiteral("Principal"));
    QTest::keyClick(&menu, Qt::Key_Right);
    QTest::keyClick(&menu, Qt::Key_Return);
    QTest::keyClick(&menu, Qt::Key_F11);
    QCOMPARE(label(menu), QStringLiteral("Things"));

    QVERIFY(m_phone->write(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_system.cfg"),
        "[SYS_SYSTEM_SET]\nLanguageType = es-es\n"));
    // The test emits the application's signal itself, with no message on the bus. The new texts
    // are expected as soon as the emit returns, without a turn of the event loop.
    emit static_cast<ZApplication *>(QCoreApplication::instance())->signalLanguageChange();
    QCOMPARE(menu.getMainWidgetTitle(), QStringLiteral("Aplicaciones"));
    QCOMPARE(Menu::model().menuNames, QStringList({ "Programa 0", "Cosas" }));
    // Leaves open which entry is selected after the reload, but the label must show that entry's
    // new name and not keep the old text.
    QCOMPARE(label(menu), Menu::model().menuNames.value(Menu::model().selectedIndex()));
}

DESKTOP_TEST_MAIN(TestMyMenu)
#include "tst_mymenu.moc"
