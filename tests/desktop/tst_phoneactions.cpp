// The soft keys, the options menu and the phone actions on a real desktop: the menu's texts
// against the phone's state, the keypad lock as a table of events, the display going dark,
// the main menu choice, a change of language, keys while the menu is open, and the platform
// requests that cross the bus.

#include "desktopfixture.h"

#include "desktopstate.h"
#include "globals.h"
#include "launch.h"
#include "phoneheader.h"
#include "phonestate.h"
#include "qcopchannel.h"
#include "qcopchannelwatcher.h"
#include "qt2codec.h"
#include "screenx.h"
#include "wirenames.h"
#include "zcalls.h"
#include "zlabel.h"
#include "zlock.h"
#include "zoptionsmenu.h"
#include "zsoftkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

using namespace DesktopFixture;

namespace {

// init() writes this as languages/en-us. The expected soft key and item texts below are these
// words, so changing one here means changing the tests too.
constexpr char English[] = "[COMMON]\n"
                           "MENU_MENU = Menu\nMENU_SELECT = Select\nMENU_CANCEL = Cancel\n"
                           "MENU_MAIN = Main\nMENU_UNLOCK = Unlock\nMENU_ACCEPT = Accept\n"
                           "[MAINMENU]\n"
                           "LOCK = Lock\nCAPTURE = Camera\nCREATESMS = Message\n"
                           "PLANEMODEON = Plane on\nPLANEMODEOFF = Plane off\n"
                           "BLUETOOTHON = BT on\nBLUETOOTHOFF = BT off\n"
                           "SCREEN = Screen\nALARM = Alarm\n"
                           "[TEXT]\nUNLOCK_TITLE = Locked\nUNLOCK_TEXT = Press Accept\n";
// Has no MENU_ACCEPT and no [TEXT] section; the tests that open the unlock popup run in English.
// The accented words also check that the file is read as UTF-8.
constexpr char Spanish[] = "[COMMON]\n"
                           "MENU_MENU = Menú\nMENU_SELECT = Elegir\nMENU_CANCEL = Salir\n"
                           "MENU_MAIN = Principal\nMENU_UNLOCK = Desbloquear\n"
                           "[MAINMENU]\n"
                           "LOCK = Bloquear\nCAPTURE = Cámara\nCREATESMS = Mensaje\n"
                           "PLANEMODEON = Avión sí\nPLANEMODEOFF = Avión no\n"
                           "BLUETOOTHON = BT sí\nBLUETOOTHOFF = BT no\n"
                           "SCREEN = Pantalla\nALARM = Alarma\n";

// A plain file at this phone path means that Bluetooth is on; a directory of the same name does
// not count. It has to go through m_phone->path() before use.
const QString Marker = QStringLiteral("/tmp/BT.on");
// Left behind by the lock helper script that init() writes.
const QString HelperMark = QStringLiteral("/tmp/lockpad.ran");

// A channel receiver that keeps the messages it got.
struct Listener
{
    explicit Listener(const char *channel)
        : receiver(QLatin1String(channel))
        , spy(&receiver, &QCopChannel::received)
    {
    }
    // Must stay declared before spy: members are built in this order, and the spy connects to the
    // receiver.
    QCopChannel receiver;
    QSignalSpy spy;

    // Every message sent so far, in order: our own marker comes back after all of them.
    QList<QByteArray> messages()
    {
        // Markers from earlier calls stay in the spy, so the wait below looks for one more than
        // before, not just for any marker.
        const auto count = [this] {
            qsizetype n = 0;
            for (const QList<QVariant> &call : std::as_const(spy))
                n += call.at(0).toByteArray() == "marker" ? 1 : 0;
            return n;
        };
        const qsizetype before = count();
        // Sent after everything the desktop has already sent on this channel, so once it is back,
        // the earlier messages are in the spy.
        QCopChannel::send(receiver.channel(), "marker");
        // Runs the event loop while waiting. On a timeout it only warns, and the list holds what
        // has come in so far.
        if (!QTest::qWaitFor([&] { return count() > before; }))
            qWarning() << "no answer on" << receiver.channel();
        // The spy is not emptied, so each call returns the whole history since the last clear.
        // Counts in the tests are therefore totals.
        QList<QByteArray> list;
        for (const QList<QVariant> &call : std::as_const(spy)) {
            const QByteArray msg = call.at(0).toByteArray();
            if (msg == "marker")
                continue;
            // The ending of the name tells how to read the data: "airplaneMode(int)" becomes
            // "airplaneMode(int) 1". "composeMsg(QString,QString)" ends in neither form and stays
            // a bare name.
            QByteArray line = msg;
            QDataStream in(call.at(1).toByteArray());
            if (msg.endsWith("(int)"))
                line += ' ' + QByteArray::number(Qt2::readInt(in));
            else if (msg.endsWith("(QString)"))
                line += ' ' + Qt2::readString(in).toUtf8();
            list << line;
        }
        return list;
    }
};

} // namespace

// init() prepares the phone's files and listens on the server and launcher channels; makeScreen()
// then builds the desktop and gives it the focus. The tests drive it with keys, slider changes and
// direct calls to Clocktick(), and check the global desk, the menu and soft key texts, and the
// messages the listeners caught. Popups run their own event loop, so whenShown() or
// answerNextPopup() has to be set up before the call that opens one.
class TestPhoneActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void optionsMenuItems();
    void optionsMenuTexts_data();
    void optionsMenuTexts();
    void actionsFlipTheirItems();
    void actionsReachThePlatform();
    void menuOpensOnFirstItem_data();
    void menuOpensOnFirstItem();
    void keypadLock_data();
    void keypadLock();
    void ticksToLock_data();
    void ticksToLock();
    void display_data();
    void display();
    void mainMenu_data();
    void mainMenu();
    void languageChange_data();
    void languageChange();
    void keysWithMenuOpen_data();
    void keysWithMenuOpen();
    void keyDuringCheckBT();
    void addressBookEndsOnRepaint();

private:
    void makeScreen();
    // Asked from the screen each time, as is bar(): a change of language replaces both, and a kept
    // pointer would be stale.
    ZOptionsMenu *menu() const { return m_screen->optionMenu(); }
    ZSoftKey *bar() const { return m_screen->softKeyBar(); }
    QStringList itemTexts() const;
    void sendKey(QEvent::Type type, int key);
    void clickKey(int key)
    {
        sendKey(QEvent::KeyPress, key);
        sendKey(QEvent::KeyRelease, key);
    }
    void setSlider(int closed);
    // Lets the checks that a focused repaint queues run.
    void repaint();
    // Runs action once on the first window that matches, as soon as one is shown.
    void whenShown(const std::function<bool(QWidget *)> &matches,
        const std::function<void(QWidget *)> &action);
    // Presses key in the next modal popup as soon as it runs.
    void answerNextPopup(int key);
    QTimer *clockTimer() const { return m_screen->findChild<QTimer *>("clockTimer"); }

    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
    std::unique_ptr<Listener> m_server;
    std::unique_ptr<Listener> m_launcher;
    // Class name of the last popup that answerNextPopup() dealt with; empty until then.
    QString m_popupClass;
    // The timer behind whenShown(). There is one, so a new call replaces a wait that is still
    // going on.
    std::unique_ptr<QTimer> m_poll;
};

void TestPhoneActions::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // Language, theme and slider state are in place before any screen is built, because the screen
    // reads them as it starts.
    QVERIFY(writeAppFile("languages/en-us", English));
    QVERIFY(writeAppFile("languages/es-es", Spanish));
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_system.cfg",
        "[SYS_SYSTEM_SET]\nLanguageType = en-us\n"));
    // 0 is the open slider and 1 the closed one, as in setSlider().
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Slider, 0));
    // The lock helper leaves a mark, so a test sees that it ran.
    QVERIFY(
        m_phone->write("/ezxlocal/Vorlaxen/usr/bin/lockpad", "#!/bin/sh\n: > tmp/lockpad.ran\n"));
    // The script needs the execute bit, or it could not be run and the mark would never appear.
    // Its "tmp/" is relative to the directory it is started in.
    QFile::setPermissions(m_phone->path("/ezxlocal/Vorlaxen/usr/bin/lockpad"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_phone->config("AM", "BarPosition", "Down");

    desk = DesktopState();
    m_popupClass.clear();
    // The listeners exist before the screen, so nothing it sends goes unheard; makeScreen() then
    // drops the server messages of start-up.
    m_server = std::make_unique<Listener>(Ezx::Wire::PlatformServerChannel);
    m_launcher = std::make_unique<Listener>(Ezx::Wire::LauncherChannel);
}

void TestPhoneActions::cleanup()
{
    // The polling timer goes first, so that it cannot act on windows while they are being taken
    // down.
    m_poll.reset();
    m_screen.reset();
    m_server.reset();
    m_launcher.reset();
    m_phone.reset();
}

void TestPhoneActions::makeScreen()
{
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    m_screen->activateWindow();
    m_screen->setFocus();
    // Focus arrives through the event loop, so it has to be waited for. The checks made on repaint
    // depend on it.
    QTRY_VERIFY(m_screen->hasFocus());
    // Lets the checks queued at start-up run now, so that what they send is not counted in the
    // test.
    repaint();
    m_server->spy.clear();
}

QStringList TestPhoneActions::itemTexts() const
{
    QStringList texts;
    // Goes by position and asks for each item's id, so the texts come in the order in which the
    // menu shows them.
    for (int i = 0; i < menu()->count(); ++i)
        texts << menu()->text(menu()->idAt(i));
    return texts;
}

void TestPhoneActions::sendKey(QEvent::Type type, int key)
{
    // As the keyboard gives it: to the window, which hands it to its focus widget.
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_screen.get(), &event);
}

void TestPhoneActions::setSlider(int closed)
{
    // The stored state changes before the signal goes out, as on a real slider move, so a slot
    // that reads the state sees the new value.
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Slider, closed));
    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    Q_EMIT app->sliderStatusChanged(closed);
}

void TestPhoneActions::repaint()
{
    // Paints at once; the checks this queues run in the event passes that follow. The second pass
    // takes up what the first one set off.
    m_screen->repaint();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Polls with a timer because the caller is usually stuck inside the window's own event loop, where
// timers still fire. Call it before opening the window; it returns at once.
void TestPhoneActions::whenShown(
    const std::function<bool(QWidget *)> &matches, const std::function<void(QWidget *)> &action)
{
    m_poll = std::make_unique<QTimer>();
    m_poll->setInterval(5);
    // Both functions are captured by copy, since the timer runs them after this call has returned.
    connect(m_poll.get(), &QTimer::timeout, this, [this, matches, action] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && matches(window)) {
                // Stopped before the action, which may run events itself; a further timeout would
                // otherwise start it a second time.
                m_poll->stop();
                action(window);
                return;
            }
        }
    });
    m_poll->start();
}

void TestPhoneActions::answerNextPopup(int key)
{
    whenShown([](QWidget *window) { return window == QApplication::activeModalWidget(); },
        [this, key](QWidget *modal) {
            // Noted before the key is sent, because the key may close the popup.
            m_popupClass = QString::fromLatin1(modal->metaObject()->className());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(modal, &press);
            // The key did not close the popup, so F2 cancels it. Left open, it would keep its
            // event loop running and the test would hang.
            if (modal->isVisible()) {
                QKeyEvent cancel(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QCoreApplication::sendEvent(modal, &cancel);
            }
        });
}

void TestPhoneActions::optionsMenuItems()
{
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /usr/theme/Sky\n"));
    // 40 x 30 is deliberately neither square nor 16 x 16, so the size check below shows that the
    // icon was scaled.
    QVERIFY(
        writeImage(m_phone->path("/usr/theme/Sky/security_std.png"), solidImage(40, 30, Qt::red)));
    makeScreen();

    QCOMPARE(itemTexts(),
        QStringList({ "Lock", "Camera", "Message", "Plane on", "BT on", "Screen", "Alarm" }));
    // Ids equal positions, and the other tests rely on it: 0 is the lock, 1 the camera, 3 the
    // airplane item, 4 Bluetooth and 6 the alarm.
    for (int i = 0; i < menu()->count(); ++i)
        QCOMPARE(menu()->idAt(i), i);
    QCOMPARE(menu()->itemSpacing(), 10);
    // Icons come at 16 x 16 whatever their file's size; a missing icon is an empty one.
    QCOMPARE(menu()->pixmap(0).size(), QSize(16, 16));
    // The Sky theme was given no camera icon.
    QVERIFY(menu()->pixmap(1).isNull());

    // The left key opens the menu; while it is open the keys read Select and Cancel.
    QCOMPARE(bar()->optMenu(ZSoftKey::LEFT), menu());
    QCOMPARE(bar()->text(ZSoftKey::LEFT), QStringLiteral("Menu"));
    QCOMPARE(bar()->text(ZSoftKey::RIGHT), QStringLiteral("Main"));
    // F9 is the left soft key and F11 the right one throughout these tests.
    clickKey(Qt::Key_F9);
    QVERIFY(menu()->isShown());
    QCOMPARE(bar()->text(ZSoftKey::LEFT), QStringLiteral("Select"));
    QCOMPARE(bar()->text(ZSoftKey::RIGHT), QStringLiteral("Cancel"));
    clickKey(Qt::Key_F11);
    QVERIFY(!menu()->isShown());
    QCOMPARE(bar()->text(ZSoftKey::LEFT), QStringLiteral("Menu"));

    // A new theme's icons show once the desktop has the focus and the clock refreshes.
    QVERIFY(
        writeImage(m_phone->path("/usr/theme/Night/camera_std.png"), solidImage(16, 16, Qt::blue)));
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /usr/theme/Night\n"));
    // Without the focus a tick leaves the old theme's icons alone; the still empty camera icon
    // shows that.
    m_screen->clearFocus();
    m_screen->Clocktick();
    QVERIFY(menu()->pixmap(1).isNull());
    m_screen->setFocus();
    QTRY_VERIFY(m_screen->hasFocus());
    m_screen->Clocktick();
    QCOMPARE(menu()->pixmap(1).toImage().pixelColor(8, 8), QColor(Qt::blue));
    // Night was given no lock icon, and the one from Sky must not linger.
    QVERIFY(menu()->pixmap(0).isNull());
    // The desktop remembers which theme its icons were loaded from.
    QCOMPARE(desk.knownTheme, QStringLiteral("/usr/theme/Night"));
}

void TestPhoneActions::optionsMenuTexts_data()
{
    // The texts name what choosing the item would do, not the present state: with airplane mode at
    // 1 the item reads "Plane off".
    QTest::addColumn<int>("airplane");
    QTest::addColumn<QString>("marker"); // "file", "directory" or ""
    QTest::addColumn<QString>("planeText");
    QTest::addColumn<QString>("btText");

    QTest::newRow("all off") << 0 << ""
                             << "Plane on"
                             << "BT on";
    QTest::newRow("airplane on") << 1 << ""
                                 << "Plane off"
                                 << "BT on";
    QTest::newRow("marker file") << 0 << "file"
                                 << "Plane on"
                                 << "BT off";
    // A directory in the marker's place reads the same as no marker at all.
    QTest::newRow("marker directory") << 0 << "directory"
                                      << "Plane on"
                                      << "BT on";
    QTest::newRow("both on") << 1 << "file"
                             << "Plane off"
                             << "BT off";
}

void TestPhoneActions::optionsMenuTexts()
{
    QFETCH(int, airplane);
    QFETCH(QString, marker);
    QFETCH(QString, planeText);
    QFETCH(QString, btText);

    // Used at start-up and again for the change from outside. It only creates the marker and never
    // removes one, hence the removal between the two uses.
    const auto setUp = [&] {
        QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, airplane));
        if (marker == QLatin1String("file"))
            QVERIFY(m_phone->write(Marker, ""));
        else if (marker == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(m_phone->path(Marker)));
    };

    // At start-up.
    setUp();
    makeScreen();
    QCOMPARE(menu()->text(3), planeText);
    QCOMPARE(menu()->text(4), btText);

    // Changed from outside: a key on the desktop refreshes the Bluetooth item, a clock
    // refresh both.
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 0));
    // The first call removes a marker file, the second a marker directory; the one that does not
    // apply has no effect.
    QFile::remove(m_phone->path(Marker));
    QDir(m_phone->path(Marker)).removeRecursively();
    // An ordinary key on the desktop is enough to look at the marker again. The airplane item is
    // checked only after the tick.
    clickKey(Qt::Key_Left);
    QCOMPARE(menu()->text(4), QStringLiteral("BT on"));
    m_screen->Clocktick();
    QCOMPARE(menu()->text(3), QStringLiteral("Plane on"));
    setUp();
    clickKey(Qt::Key_Left);
    QCOMPARE(menu()->text(4), btText);
    m_screen->Clocktick();
    QCOMPARE(menu()->text(3), planeText);
}

void TestPhoneActions::actionsFlipTheirItems()
{
    makeScreen();
    // The header follows the airplane state too; its repaints are let through before the
    // Bluetooth part, whose pending kill the next repaint takes.
    const auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    QCOMPARE(menu()->text(3), QStringLiteral("Plane on"));
    // Flips the stored state and the item's text at once; only the header needs the event loop to
    // catch up.
    m_screen->ModoAvion();
    QCOMPARE(Ezx::PhoneState::number(Ezx::PhoneState::Airplane), 1);
    QCOMPARE(menu()->text(3), QStringLiteral("Plane off"));
    QTRY_VERIFY(header->showsAirplane());
    m_screen->ModoAvion();
    QCOMPARE(menu()->text(3), QStringLiteral("Plane on"));
    QTRY_VERIFY(!header->showsAirplane());
    repaint();

    // The platform leaves the marker when the radio comes on; switching off removes it.
    m_screen->Bluetooth();
    QVERIFY(QFileInfo(m_phone->path(Marker)).isFile());
    // Switching on leaves a kill to be done later. Nothing has repainted yet, so it is missing
    // from the four messages compared below.
    QCOMPARE(desk.btKillPending, 1);
    QCOMPARE(menu()->text(4), QStringLiteral("BT off"));
    m_screen->Bluetooth();
    QVERIFY(!QFileInfo::exists(m_phone->path(Marker)));
    QCOMPARE(menu()->text(4), QStringLiteral("BT on"));

    QCOMPARE(m_server->messages(),
        QList<QByteArray>({ "airplaneMode(int) 1", "airplaneMode(int) 0", "bluetooth(int) 1",
            "bluetooth(int) 0" }));

    // The pending kill runs once, at the next focused repaint.
    repaint();
    // The second repaint shows that the kill is not sent again.
    repaint();
    QCOMPARE(desk.btKillPending, 0);
    // Counts over the whole history, so 1 means exactly once since makeScreen().
    QCOMPARE(m_server->messages().count("killall(QString) bluetooth"), 1);
}

void TestPhoneActions::actionsReachThePlatform()
{
    makeScreen();
    // Chosen from the menu, as a user does: highlight the item, then the centre key.
    for (int item : { 1, 2, 6 }) {
        clickKey(Qt::Key_F9);
        // Item 1 asks for the camera, 2 for a new message and 6 for the alarm. The first two reach
        // the server's channel, the alarm the launcher's.
        menu()->setCurrentIndex(item);
        clickKey(Qt::Key_Return);
        QVERIFY(!menu()->isShown());
    }
    QCOMPARE(m_server->messages(),
        QList<QByteArray>({ "invokeAction(QString) TakingPhoto", "composeMsg(QString,QString)" }));
    // This has to come before the spy is read directly below, because messages() waits until the
    // launch request has arrived.
    QCOMPARE(m_launcher->messages(), QList<QByteArray>({ "launchApp" }));
    QList<QByteArray> launched;
    for (const QList<QVariant> &call : std::as_const(m_launcher->spy)) {
        QDataStream in(call.at(1).toByteArray());
        // The spy also holds the marker that messages() sent, which carries no id.
        if (call.at(0).toByteArray() == "launchApp")
            launched << Qt2::readUuid(in).toString().toLatin1();
    }
    QCOMPARE(launched, QList<QByteArray>({ Launch::AlarmId }));
}

void TestPhoneActions::menuOpensOnFirstItem_data()
{
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("closeKey");
    // Ways of closing differ: the centre key chooses, while F2 and the right soft key cancel.
    QTest::newRow("once, chosen") << 1 << int(Qt::Key_Return);
    QTest::newRow("twice, chosen") << 2 << int(Qt::Key_Return);
    QTest::newRow("three times, chosen") << 3 << int(Qt::Key_Return);
    QTest::newRow("twice, cancelled") << 2 << int(Qt::Key_F2);
    QTest::newRow("three times, right soft key") << 3 << int(Qt::Key_F11);
}

// Each opening highlights the first item, whatever was chosen or left highlighted last time.
void TestPhoneActions::menuOpensOnFirstItem()
{
    QFETCH(int, times);
    QFETCH(int, closeKey);
    makeScreen();
    for (int i = 0; i < times; ++i) {
        clickKey(Qt::Key_F9);
        QVERIFY(menu()->isShown());
        QCOMPARE(menu()->currentIndex(), 0);
        clickKey(Qt::Key_Down); // the camera: harmless to choose
        QCOMPARE(menu()->currentIndex(), 1);
        clickKey(closeKey);
        QVERIFY(!menu()->isShown());
    }
    // One more opening checks what the last closing left behind, so even the row with one round
    // compares two openings.
    clickKey(Qt::Key_F9);
    QCOMPARE(menu()->currentIndex(), 0);
    // Closes the menu so that it is not still open when cleanup() deletes the screen.
    clickKey(Qt::Key_F2);
}

void TestPhoneActions::keypadLock_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("platformLock");
    QTest::addColumn<bool>("helperRan");

    // close/open: the slider; tick: a clock tick; key: a key press on the desktop; menu: the
    // options menu's lock; platformon: the platform locks (as the helper does); platformoff:
    // the platform's lock ends, then a repaint; repaint: a
    // focused repaint; accept/reject: the unlock popup from the right soft key, answered with
    // the left soft key or a digit.
    using L = QStringList;
    // The menu's lock sets the platform's lock as well and does not need the helper.
    QTest::newRow("menu locks") << L { "menu" } << "YES" << 1 << false;
    // At the standard interval two ticks reach the limit. The helper runs, but the script here
    // does not set the platform's lock, so that stays 0.
    QTest::newRow("closed for two ticks") << L { "close", "tick", "tick" } << "YES" << 0 << true;
    QTest::newRow("closed for one tick") << L { "close", "tick" } << "NO" << 0 << false;
    QTest::newRow("open slider counts nothing")
        << L { "tick", "tick", "tick" } << "NO" << 0 << false;
    // The key starts the count again, so only the last tick counts, and one is not enough.
    QTest::newRow("a key delays it") << L { "close", "tick", "key", "tick" } << "NO" << 0 << false;
    // Opening the slider does not clear the count: the tick before it and the tick after the
    // second closing add up to two.
    QTest::newRow("open, close, close locks at the next tick")
        << L { "close", "tick", "open", "close", "tick" } << "YES" << 0 << true;
    QTest::newRow("opening the slider unlocks")
        << L { "close", "tick", "tick", "open" } << "NO" << 0 << true;
    QTest::newRow("opening the slider ends the menu lock")
        << L { "menu", "open" } << "NO" << 0 << false;
    // platformon sets the platform's lock to 1, so the 0 expected here shows that opening the
    // slider cleared it.
    QTest::newRow("opening the slider ends the helper's lock and the platform's")
        << L { "close", "tick", "tick", "platformon", "open" } << "NO" << 0 << true;
    QTest::newRow("the platform's lock ends") << L { "menu", "platformoff" } << "NO" << 0 << false;
    // The platform's lock is 0 here too, yet the repaint must not take that for an unlock; compare
    // the row above, where the menu's lock does end.
    QTest::newRow("the helper's lock holds without the platform's")
        << L { "close", "tick", "tick", "repaint" } << "YES" << 0 << true;
    QTest::newRow("unlock accepted") << L { "menu", "accept" } << "NO" << 0 << false;
    QTest::newRow("unlock rejected") << L { "menu", "reject" } << "YES" << 1 << false;
    // Unlocking leaves nothing behind that would stop the slider from locking again.
    QTest::newRow("relock after unlock")
        << L { "menu", "accept", "close", "tick", "tick" } << "YES" << 0 << true;
}

void TestPhoneActions::keypadLock()
{
    QFETCH(QStringList, events);
    QFETCH(QString, state);
    QFETCH(int, platformLock);
    QFETCH(bool, helperRan);

    makeScreen();
    for (const QString &event : events) {
        if (event == QLatin1String("close") || event == QLatin1String("open")) {
            setSlider(event == QLatin1String("close") ? 1 : 0);
        } else if (event == QLatin1String("tick")) {
            m_screen->Clocktick();
        } else if (event == QLatin1String("key")) {
            clickKey(Qt::Key_Left);
        } else if (event == QLatin1String("menu")) {
            clickKey(Qt::Key_F9);
            menu()->setCurrentIndex(0);
            clickKey(Qt::Key_Return);
        } else if (event == QLatin1String("platformon")) {
            // Only the stored state changes; no repaint follows, so the desktop has not looked at
            // it yet.
            QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::KeypadLock, 1));
        } else if (event == QLatin1String("platformoff")) {
            QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::KeypadLock, 0));
            repaint();
        } else if (event == QLatin1String("repaint")) {
            repaint();
        } else if (event == QLatin1String("accept") || event == QLatin1String("reject")) {
            // Must be set up before the soft key is clicked, since that click returns only when
            // the popup has closed.
            answerNextPopup(event == QLatin1String("accept") ? Qt::Key_F9 : Qt::Key_5);
            clickKey(Qt::Key_F11);
            QCOMPARE(m_popupClass, QStringLiteral("zLock"));
            // Later events may depend on the desktop having the focus, which returns only after
            // the popup is gone.
            QTRY_VERIFY(m_screen->hasFocus());
        }
    }

    QCOMPARE(desk.lockState, state);
    QCOMPARE(Ezx::PhoneState::number(Ezx::PhoneState::KeypadLock), platformLock);
    // The helper is a process of its own, so its mark may come a little after the tick that
    // started it.
    QTRY_COMPARE(QFile::exists(m_phone->path(HelperMark)), helperRan);
    const bool locked = state == QLatin1String("YES");
    QCOMPARE(bar()->text(ZSoftKey::LEFT), locked ? QString() : QStringLiteral("Menu"));
    QCOMPARE(
        bar()->text(ZSoftKey::RIGHT), locked ? QStringLiteral("Unlock") : QStringLiteral("Main"));

    // Locked, the left key opens no menu; unlocked, it does.
    clickKey(Qt::Key_F9);
    // This also shows that the keys agree with lockState, not just their texts.
    QCOMPARE(menu()->isShown(), !locked);
    if (!locked)
        clickKey(Qt::Key_F11);
    // A locked desktop acts on no key.
    const int slot = desk.selectedSlot;
    // The selection has to be visible, or the right arrow might leave the slot alone for another
    // reason than the lock.
    desk.selectionHidden = 0;
    clickKey(Qt::Key_Right);
    // Works both ways: locked, the slot must stay the same; unlocked, it must have changed.
    QCOMPARE(desk.selectedSlot == slot, locked);
}

void TestPhoneActions::ticksToLock_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("ticks");

    // The rows agree with adding up whole seconds and locking from 6 on: 5 is too little after one
    // tick, 10 is enough after two.
    QTest::newRow("standard 5000 ms") << 5000 << 2;
    QTest::newRow("one second") << 1000 << 6;
    // 250 ms would round down to 0 and never lock, so it counts as 1, and six ticks are needed.
    QTest::newRow("under a second counts one") << 250 << 6;
    QTest::newRow("a long tick locks at once") << 6000 << 1;
    // Cut down to 2 seconds, not rounded to 3: the sum goes 2, 4, 6.
    QTest::newRow("2999 ms counts two") << 2999 << 3;
}

void TestPhoneActions::ticksToLock()
{
    QFETCH(int, interval);
    QFETCH(int, ticks);

    makeScreen();
    // Only the test's ticks count: a tick of the running timer on a busy machine would lock early.
    clockTimer()->stop();
    setSlider(1);
    // The count goes by this value and not by real time, so the test need not wait.
    desk.clockInterval = interval;
    for (int n = 1; n <= ticks; ++n) {
        // Checked before each tick and once after the last, so a lock that comes too early fails
        // as well as one that comes too late.
        QCOMPARE(desk.lockState, QStringLiteral("NO"));
        m_screen->Clocktick();
    }
    QCOMPARE(desk.lockState, QStringLiteral("YES"));
}

void TestPhoneActions::display_data()
{
    QTest::addColumn<QByteArrayList>("messages");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("blank");

    // Switching off stops the timer but leaves its interval at the 1000 ms the test gave it.
    QTest::newRow("off") << QByteArrayList { "LCDOff" } << false << 1000 << true;
    QTest::newRow("off twice") << QByteArrayList { "LCDOff", "LCDOff" } << false << 1000 << true;
    // Without a dark display there is nothing to light up: a restart would have put the interval
    // back to 5000.
    QTest::newRow("on without off") << QByteArrayList { "LCDOn" } << true << 1000 << false;
    QTest::newRow("off then on") << QByteArrayList { "LCDOff", "LCDOn" } << true << 5000 << false;
    // Message names must match exactly, in case and in length.
    QTest::newRow("other messages")
        << QByteArrayList { "LCDoff", "LCDOff2" } << true << 1000 << false;
}

void TestPhoneActions::display()
{
    QFETCH(QByteArrayList, messages);
    QFETCH(bool, running);
    QFETCH(int, interval);
    QFETCH(bool, blank);

    // Set before the screen is built, so the system information labels have something to lose when
    // the display goes dark.
    m_phone->config("AM", "Sysinfo", "Yes");
    makeScreen();
    clockTimer()->start(1000); // a skin's own interval
    for (const QByteArray &msg : messages)
        m_screen->nLCD(msg, QByteArray());

    QCOMPARE(clockTimer()->isActive(), running);
    QCOMPARE(clockTimer()->interval(), interval);
    QCOMPARE(desk.screenOff, blank ? 1 : 0);
    for (const char *name : { "timeLabel", "dateLabel" })
        QCOMPARE(m_screen->findChild<ZLabel *>(name)->text().isEmpty(), blank);
    for (const char *name : { "sysInfoLabel1", "sysInfoLabel2", "sysInfoLabel3" }) {
        // While the display is lit their content is left unchecked; only a dark display fixes what
        // they must hold.
        if (blank)
            QVERIFY(m_screen->findChild<ZLabel *>(name)->text().isEmpty());
    }

    // Unlocking from the popup lights the clock again, on the standard interval.
    if (blank) {
        // Sets the lock directly, so that Desbloquear() has something to end without going through
        // the menu or the slider.
        desk.lockState = QStringLiteral("YES");
        answerNextPopup(Qt::Key_F9);
        m_screen->Desbloquear();
        QCOMPARE(desk.screenOff, 0);
        QVERIFY(clockTimer()->isActive());
        // The skin's 1000 ms is not kept; unlocking goes back to 5000, just as LCDOn after LCDOff
        // does.
        QCOMPARE(clockTimer()->interval(), 5000);
        QVERIFY(!m_screen->findChild<ZLabel *>("timeLabel")->text().isEmpty());
        QCOMPARE(desk.lockState, QStringLiteral("NO"));
    }
}

void TestPhoneActions::mainMenu_data()
{
    QTest::addColumn<QString>("menuKind");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QString>("shown");

    QTest::newRow("platform menu") << "0" << QList<QByteArray> { "showMainMenu()" } << "";
    QTest::newRow("missing key is the platform menu")
        << "" << QList<QByteArray> { "showMainMenu()" } << "";
    QTest::newRow("own menu") << "1" << QList<QByteArray> {} << "MyMenu";
    // 2 is neither menu: no request goes out and no window opens.
    QTest::newRow("any other value opens nothing") << "2" << QList<QByteArray> {} << "";
}

void TestPhoneActions::mainMenu()
{
    QFETCH(QString, menuKind);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QString, shown);

    // For the empty value the key is not written at all, which is how the missing key is tested.
    if (!menuKind.isEmpty())
        m_phone->config("AM", "Menu", menuKind);
    makeScreen();
    auto *time = m_screen->findChild<ZLabel *>("timeLabel");
    // Emptied so that any text found at the end must come from a refresh.
    time->setText(QString());

    QString seen;
    // Matches any window derived from MyBaseDlg, so a wrong menu would be noticed by its class
    // name. Where none opens, seen stays empty.
    whenShown([](QWidget *window) { return window->inherits("MyBaseDlg"); },
        [&seen](QWidget *window) {
            seen = QString::fromLatin1(window->metaObject()->className());
            // Closes the dialog through its slot by name, which needs no knowledge of its class
            // and lets the waiting key handler go on.
            QMetaObject::invokeMethod(window, "reject");
        });
    clickKey(Qt::Key_F11);
    QCoreApplication::processEvents();

    QCOMPARE(seen, shown);
    QCOMPARE(m_server->messages(), requests);
    // The clock refreshes whatever opened.
    QVERIFY(!time->text().isEmpty());
}

void TestPhoneActions::languageChange_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("firstItem");

    QTest::newRow("to Spanish") << "es-es" << false << "Menú"
                                << "Principal"
                                << "Bloquear";
    QTest::newRow("unknown falls back to en-us") << "xx-yy" << false << "Menu"
                                                 << "Main"
                                                 << "Lock";
    // The lock has to survive the new soft keys: the left one stays empty and the right one reads
    // the unlock text in the new language.
    QTest::newRow("locked stays locked") << "es-es" << true << ""
                                         << "Desbloquear"
                                         << "Bloquear";
}

void TestPhoneActions::languageChange()
{
    QFETCH(QString, language);
    QFETCH(bool, locked);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, firstItem);

    makeScreen();
    if (locked)
        m_screen->bloquear();
    // A QPointer turns null when its object is deleted, which is how the test sees the old bar go.
    QPointer<ZSoftKey> oldBar = bar();
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_system.cfg",
        "[SYS_SYSTEM_SET]\nLanguageType = " + language.toUtf8() + "\n"));
    // As on the phone, the change arrives inside the application's running event loop, which
    // the slot enters again.
    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    // Due at once, but run only when exec() below has started. exit(0) then ends that loop after
    // the slot has returned.
    QTimer::singleShot(0, app, [app] {
        Q_EMIT app->signalLanguageChange();
        QCoreApplication::exit(0);
    });
    QCOMPARE(app->exec(), 0);

    QVERIFY(bar() != oldBar.data());
    // The old bar need not be gone when the slot returns, so the test waits for it.
    QTRY_VERIFY(oldBar.isNull());
    QCOMPARE(bar()->text(ZSoftKey::LEFT), left);
    QCOMPARE(bar()->text(ZSoftKey::RIGHT), right);
    QCOMPARE(menu()->text(0), firstItem);
    // Changing the language hides the selection.
    QCOMPARE(desk.selectionHidden, 1);
    if (!locked) {
        // The new bar works: it opens the new menu.
        clickKey(Qt::Key_F9);
        QVERIFY(menu()->isShown());
        QCOMPARE(bar()->text(ZSoftKey::RIGHT),
            language == QLatin1String("es-es") ? QStringLiteral("Salir")
                                               : QStringLiteral("Cancel"));
    }
}

void TestPhoneActions::keysWithMenuOpen_data()
{
    QTest::addColumn<int>("closeKey");
    QTest::newRow("hang-up key") << int(Qt::Key_F2);
    QTest::newRow("cancel key") << int(Qt::Key_F23);
    QTest::newRow("right soft key") << int(Qt::Key_F11);
}

void TestPhoneActions::keysWithMenuOpen()
{
    QFETCH(int, closeKey);

    // Gives the keys and slots programs to start, so a key that slipped past the open menu would
    // show up as a launcher message.
    m_phone->config("BUTTONS", "Exec4", QUuid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11).toString());
    m_phone->config("AM", "Icons", "3");
    for (int n = 1; n <= 3; ++n)
        m_phone->config("PROGRAMS", QStringLiteral("Exec%1").arg(n), Launch::AlarmId);
    makeScreen();
    clickKey(Qt::Key_F9);
    QVERIFY(menu()->isShown());

    // Camera, music and clear act on release: the open menu takes both halves.
    for (int key : { Qt::Key_F5, Qt::Key_F4, Qt::Key_F3, Qt::Key_Right })
        clickKey(key);
    QVERIFY(menu()->isShown());
    QCOMPARE(m_launcher->messages(), QList<QByteArray>());
    // Still hidden, so the right arrow went to the menu and not to the desktop.
    QCOMPARE(desk.selectionHidden, 1);

    clickKey(closeKey);
    QVERIFY(!menu()->isShown());
    QTRY_VERIFY(m_screen->hasFocus());
    // The same arrow now has to move the slot from 1 to 2, which shows that closing the menu gave
    // the desktop its keys back.
    desk.selectionHidden = 0;
    desk.selectedSlot = 1;
    clickKey(Qt::Key_Right);
    QCOMPARE(desk.selectedSlot, 2);
}

void TestPhoneActions::keyDuringCheckBT()
{
    // Five icons leave room to move from slot 1 to slot 3 without reaching the end of the row.
    m_phone->config("AM", "Icons", "5");
    makeScreen();
    desk.selectionHidden = 0;
    desk.selectedSlot = 1;
    // The second press waits in the queue and arrives while the first one's handler lets
    // pending events run.
    QCoreApplication::postEvent(
        m_screen.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    // A posted event is deleted by Qt after delivery, so it has to come from new, unlike the stack
    // events in sendKey().
    QCoreApplication::postEvent(
        m_screen.get(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier));
    // The marker appears just before the key, so the handler's Bluetooth check finds a change to
    // show.
    QVERIFY(m_phone->write(Marker, ""));
    sendKey(QEvent::KeyPress, Qt::Key_Right);
    // One step from the queued press and one from the outer press: 1 to 3. Either one lost would
    // leave 2.
    QCOMPARE(desk.selectedSlot, 3);
    sendKey(QEvent::KeyRelease, Qt::Key_Right);
    // The two presses and releases interleave, yet no repeat may stay counted once both are over.
    QCOMPARE(desk.keyRepeatCount, 0);
    QCOMPARE(menu()->text(4), QStringLiteral("BT off"));

    // A key that opens the dialer arrives the same way; the outer handler goes on afterwards.
    QCoreApplication::postEvent(
        m_screen.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
    // The dialer runs its own loop inside the key handler, so the F2 that closes it has to be
    // arranged beforehand.
    answerNextPopup(Qt::Key_F2);
    sendKey(QEvent::KeyPress, Qt::Key_Left);
    sendKey(QEvent::KeyRelease, Qt::Key_Left);
    // The left arrow still takes its step from 3 to 2 after the dialer has closed.
    QCOMPARE(desk.selectedSlot, 2);
    QTRY_COMPARE(desk.popupOpen, 0);
    // Closing only hides the dialer; the object remains.
    QVERIFY(m_screen->dialer());
    QVERIFY(!m_screen->dialer()->isVisible());
}

void TestPhoneActions::addressBookEndsOnRepaint()
{
    makeScreen();
    repaint();
    // No such channel exists yet, so focused repaints ask for nothing.
    QCOMPARE(m_server->messages().count("killall(QString) addrbk"), 0);
    // Opening the channel makes the address book look as if it were running. It stays open to the
    // end, so the kill request never takes effect here.
    const QCopChannel addressBook(QStringLiteral("EZX/Application/addrbk"));
    // The desktop learns of it from the bus daemon, without asking on every repaint.
    auto *watch = m_screen->findChild<QCopChannelWatcher *>();
    QVERIFY(watch);
    // The news comes over the bus; a repaint before it has arrived would send nothing.
    QTRY_VERIFY(watch->isRegistered());
    repaint();
    repaint();
    // One request for each repaint, as the channel is still there after the first.
    QCOMPARE(m_server->messages().count("killall(QString) addrbk"), 2);
    // Without the focus the desktop leaves it alone.
    m_screen->clearFocus();
    repaint();
    // The total has not grown, so the repaint without the focus sent nothing.
    QCOMPARE(m_server->messages().count("killall(QString) addrbk"), 2);
}

DESKTOP_TEST_MAIN(TestPhoneActions)
#include "tst_phoneactions.moc"
