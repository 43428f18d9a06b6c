// Soft keys and the options menu on a main window: labels while the menu is shown and after it
// closes, clicked slots, the phone's soft keys and menu keys, and the window's layout.

#include "kittestmain.h"
#include "phonekeys.h"
#include "screenmetrics.h"
#include "zkbmainwidget.h"
#include "zlabel.h"
#include "zoptionsmenu.h"
#include "zscrollpanel.h"
#include "zsoftkey.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Counts the calls of its slots.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int left = 0;
    int right = 0;
    // Item numbers in the order of the calls, so a test sees which item ran and how often: { 1 }
    // means item 1, once.
    QList<int> items;
public slots:
    // The tests name these slots by text through SLOT(), so a renamed slot still compiles and
    // fails only when it is connected.
    void leftSlot() { ++left; }
    void rightSlot() { ++right; }
    void item0() { items << 0; }
    void item1() { items << 1; }
};

// QTest calls init() and cleanup() around each test function and each data row, so every one
// starts with a new window, a closed menu and counters at zero.
class TstWidgetsSoftKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void labelsFollowTheMenu();
    void clickedSlots();
    void softKeysFromTheKeyboard();
    void menuKeys_data();
    void menuKeys();
    void changeItemInPlace();
    void windowLayout();
    void panelParksChildren();

private:
    QTemporaryDir m_root;
    std::unique_ptr<ZKbMainWidget> m_window;
    // The window owns the soft keys and, through them, the menu, so these two are plain pointers,
    // valid only between init() and cleanup().
    ZSoftKey *m_keys = nullptr;
    ZOptionsMenu *m_menu = nullptr;
    std::unique_ptr<Receiver> m_receiver;
};

void TstWidgetsSoftKey::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("EZX_ROOT", m_root.path().toUtf8());
}

void TstWidgetsSoftKey::init()
{
    // Made before the window because the menu items and the right soft key are connected to it
    // below.
    m_receiver = std::make_unique<Receiver>();
    m_window = std::make_unique<ZKbMainWidget>(3, nullptr, "ZMainWidget", 3);
    m_keys = new ZSoftKey("CST_2A", m_window.get(), m_window.get());
    m_menu = new ZOptionsMenu(QRect(), m_keys, nullptr, 0, 54);
    m_menu->setItemSpacing(10);
    m_menu->insertItem(QStringLiteral("Add"), nullptr, QPixmap(), true, 0, 0);
    m_menu->insertItem(QStringLiteral("Delete"), nullptr, QPixmap(), true, 1, 1);
    // connectItem() reports a missing slot by returning false. A failure in init() makes QTest
    // skip the test function, so no test runs with a half connected menu.
    QVERIFY(m_menu->connectItem(0, m_receiver.get(), SLOT(item0())));
    QVERIFY(m_menu->connectItem(1, m_receiver.get(), SLOT(item1())));
    m_keys->setOptMenu(ZSoftKey::LEFT, m_menu);
    // The left key has three different texts, "Menu" before the first opening, "Select" while the
    // menu is open and "Options" after it closes, so a test can tell the states apart.
    m_keys->setText(ZSoftKey::LEFT, QStringLiteral("Menu"), 0);
    m_keys->setTextForOptMenuShow(QStringLiteral("Select"), QStringLiteral("Cancel"));
    m_keys->setTextForOptMenuHide(QStringLiteral("Options"));
    m_keys->setText(ZSoftKey::RIGHT, QStringLiteral("Back"), 0);
    m_keys->setClickedSlot(ZSoftKey::RIGHT, m_receiver.get(), SLOT(rightSlot()));
    m_window->setCSTWidget(m_keys);
    // The window must be shown, since a child counts as visible only when its parents are.
    m_window->show();
}

void TstWidgetsSoftKey::cleanup()
{
    // The window goes first and takes the soft keys and the menu with it, so the receiver outlives
    // everything connected to it.
    m_window.reset();
    m_receiver.reset();
}

void TstWidgetsSoftKey::labelsFollowTheMenu()
{
    QCOMPARE(m_keys->text(ZSoftKey::LEFT), QStringLiteral("Menu"));
    // With a menu set on the left side, a click opens it.
    m_keys->click(ZSoftKey::LEFT);
    QVERIFY(m_menu->isShown());
    QVERIFY(m_keys->isOptMenuShown());
    QCOMPARE(m_keys->text(ZSoftKey::LEFT), QStringLiteral("Select"));
    QCOMPARE(m_keys->text(ZSoftKey::RIGHT), QStringLiteral("Cancel"));
    QCOMPARE(m_menu->parentWidget(), m_window.get()); // covers the content while shown

    m_keys->click(ZSoftKey::RIGHT); // closes the menu, calls nothing
    QVERIFY(!m_menu->isShown());
    QCOMPARE(m_receiver->right, 0);
    // The left key now reads "Options" and does not go back to "Menu"; the right key gets back the
    // text it had before the menu opened.
    QCOMPARE(m_keys->text(ZSoftKey::LEFT), QStringLiteral("Options"));
    QCOMPARE(m_keys->text(ZSoftKey::RIGHT), QStringLiteral("Back"));
    QCOMPARE(m_menu->parentWidget(), m_keys); // back with its owner
}

void TstWidgetsSoftKey::clickedSlots()
{
    m_keys->click(ZSoftKey::RIGHT);
    QCOMPARE(m_receiver->right, 1);

    // A new slot replaces the old one; the functor form works the same.
    int functorCalls = 0;
    m_keys->setClickedSlot(ZSoftKey::RIGHT, m_receiver.get(), [&functorCalls] { ++functorCalls; });
    // The bar is 240 wide and 30 high, so x = 200 falls on the right key and x = 20, further down,
    // on the left one; y = 15 is half way down.
    QTest::mouseClick(m_keys, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
    QCOMPARE(functorCalls, 1);
    // Still 1 from the first click: the replaced slot must not be called along with the functor.
    QCOMPARE(m_receiver->right, 1);

    // Without a menu the left key calls its slot.
    m_keys->setOptMenu(ZSoftKey::LEFT, nullptr);
    m_keys->setClickedSlot(ZSoftKey::LEFT, m_receiver.get(), SLOT(leftSlot()));
    QTest::mouseClick(m_keys, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QCOMPARE(m_receiver->left, 1);
    // Taking the menu off the key does not delete it, which is why it can still be asked here.
    QVERIFY(!m_menu->isShown());
}

void TstWidgetsSoftKey::softKeysFromTheKeyboard()
{
    // The keys go to the window and not to the bar, so this also checks that the window passes
    // them on to its soft keys.
    QTest::keyClick(m_window.get(), Qt::Key(Ezx::Keys::SoftRight));
    QCOMPARE(m_receiver->right, 1);

    QTest::keyClick(m_window.get(), Qt::Key(Ezx::Keys::SoftLeft));
    QVERIFY(m_menu->isShown());
    // Moves from item 0 to item 1, so the left soft key below chooses item 1 and calls item1().
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key(Ezx::Keys::SoftLeft)); // "Select"
    QVERIFY(!m_menu->isShown());
    QCOMPARE(m_receiver->items, QList<int> { 1 });
    // Unchanged since the first key: choosing from the menu does not reach the right key's slot.
    QCOMPARE(m_receiver->right, 1);
}

void TstWidgetsSoftKey::menuKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("called");
    QTest::addColumn<bool>("open");
    // No arrow key is needed, because the first item is already current when the menu opens.
    QTest::newRow("centre key chooses")
        << QList<int> { Qt::Key_Return } << QList<int> { 0 } << false;
    // With two items the current one goes 0, 1 and back to 0; in the next row a single up goes
    // from 0 to 1.
    QTest::newRow("down wraps around")
        << QList<int> { Qt::Key_Down, Qt::Key_Down, Qt::Key_Return } << QList<int> { 0 } << false;
    QTest::newRow("up wraps around")
        << QList<int> { Qt::Key_Up, Qt::Key_Return } << QList<int> { 1 } << false;
    QTest::newRow("F2 closes") << QList<int> { Qt::Key_F2 } << QList<int> {} << false;
    QTest::newRow("F23 closes") << QList<int> { Qt::Key_F23 } << QList<int> {} << false;
    // Digits count from 1, so 2 chooses the item at position 1 and closes the menu without Return.
    QTest::newRow("digit chooses by number")
        << QList<int> { Qt::Key_2 } << QList<int> { 1 } << false;
    // Neither Left nor 5 fits a menu of two items, so nothing is called and the menu stays open.
    QTest::newRow("other keys are held")
        << QList<int> { Qt::Key_Left, Qt::Key_5 } << QList<int> {} << true;
}

void TstWidgetsSoftKey::menuKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, called);
    QFETCH(bool, open);
    m_menu->popup();
    for (int key : keys)
        QTest::keyClick(m_menu, Qt::Key(key));
    QCOMPARE(m_receiver->items, called);
    QCOMPARE(m_menu->isShown(), open);
    // The keys that close the menu must not also count as a press of the right soft key.
    QCOMPARE(m_receiver->right, 0);
}

void TstWidgetsSoftKey::changeItemInPlace()
{
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    m_menu->changeItem(1, QStringLiteral("Remove"), icon);
    QCOMPARE(m_menu->indexOf(1), 1);
    QCOMPARE(m_menu->text(1), QStringLiteral("Remove"));
    QCOMPARE(m_menu->pixmap(1).size(), QSize(16, 16));
    // Has to come before the call that warns. QTest also fails the test if the expected message
    // never arrives, so the warning itself is checked.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No slot.*noSuchSlot")));
    QVERIFY(!m_menu->connectItem(1, m_receiver.get(), SLOT(noSuchSlot())));
    // There is no item 7, so connecting it must fail even though the slot exists.
    QVERIFY(!m_menu->connectItem(7, m_receiver.get(), SLOT(item0())));
    m_menu->popup();
    m_menu->setCurrentIndex(1);
    m_menu->activateCurrent();
    QCOMPARE(m_receiver->items, QList<int> { 1 }); // the connection survived the change
}

void TstWidgetsSoftKey::windowLayout()
{
    auto *content = new QWidget;
    m_window->setContentWidget(content);
    m_window->setMainWidgetTitle(QStringLiteral("Screen"));
    QCOMPARE(m_window->size(), QSize(Ezx::Screen::Width, Ezx::Screen::Height));
    QCOMPARE(m_window->headerSize().height(), Ezx::Screen::HeaderHeight);
    // The bar takes the bottom 30 of 320 lines, so it starts at 290. The content begins under the
    // 24 line header and is 290 - 24 = 266 high.
    QCOMPARE(m_keys->geometry(), QRect(0, 290, 240, 30));
    QCOMPARE(content->geometry(), QRect(0, 24, 240, 266));
    QCOMPARE(m_window->getMainWidgetTitle(), QStringLiteral("Screen"));
    QVERIFY(m_window->isModal());

    // The idle screen's window: the same metrics, and the background picture kept.
    ZKbMainWidget idle(2, nullptr, "ZMainWidget", 1);
    QPixmap wallpaper(240, 320);
    wallpaper.fill(Qt::darkGreen);
    idle.setScreenFSBA(wallpaper, 100, 5);
    QCOMPARE(idle.getScreenFSBA().size(), QSize(240, 320));
    QCOMPARE(idle.headerSize().height(), Ezx::Screen::HeaderHeight);
    QVERIFY(!idle.isModal());
}

void TstWidgetsSoftKey::panelParksChildren()
{
    auto *panel = new ZScrollPanel(m_window.get(), nullptr, 0, 4);
    panel->resize(240, 320);
    m_window->setContentWidget(panel);
    auto *label = new ZLabel(m_window.get());
    label->setText(QStringLiteral("parked"));
    panel->addChild(label, Ezx::Screen::Parked, Ezx::Screen::Parked);
    // The label was made as a child of the window; addChild() moves it into the panel.
    QCOMPARE(label->parentWidget(), panel);
    // Changing the parent hides a widget in Qt, so addChild() has to show it again. Parked, it
    // counts as visible but has no part on screen, hence the empty region.
    QVERIFY(label->isVisible());
    QVERIFY(label->visibleRegion().isEmpty());

    panel->moveChild(label, 10, 20);
    QCOMPARE(label->pos(), QPoint(10, 20));
    QVERIFY(!label->visibleRegion().isEmpty());

    ZLabel stranger; // not on the panel: left where it is
    stranger.move(5, 5);
    panel->moveChild(&stranger, 50, 50);
    QCOMPARE(stranger.pos(), QPoint(5, 5));
}

KIT_TEST_MAIN(TstWidgetsSoftKey)
#include "tst_widgets_softkey.moc"
