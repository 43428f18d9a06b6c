// Keys on the desktop: the pure rules (arrows, highlight steps, dialer keys, volume, the voice
// key's message), and the real desktop's answers to key events, seen as the launches and
// player messages that cross the bus and the popups that open. Every button program and
// shortcut is a UUID of its own, so a launch tells which one ran.

#include "desktopfixture.h"

#include "desktopstate.h"
#include "globals.h"
#include "keystate.h"
#include "launch.h"
#include "messagedata.h"
#include "phonestate.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "screenx.h"
#include "wirenames.h"
#include "zcalls.h"
#include "zprofile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using namespace DesktopFixture;
using TestSupport::ints;

namespace {

using Uuids = QList<QUuid>;

// BUTTONS/Exec n launches button(n); PROGRAMS/Exec n launches shortcut(n).
QUuid button(int n)
{
    // The number sits in the last byte. The byte before it is 0 here and 1 in shortcut(), so
    // button(3) and shortcut(3) never compare equal.
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uchar(n));
}
QUuid shortcut(int n)
{
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, uchar(n));
}

// A channel receiver that keeps what it got.
struct Listener
{
    explicit Listener(const QString &channel)
        : receiver(channel)
        , spy(&receiver, &QCopChannel::received)
    {
    }
    // Has to stay declared before spy: members are built in this order, and spy connects to the
    // receiver as it is built.
    QCopChannel receiver;
    QSignalSpy spy;

    // The signal's first argument is the message's name and its second the raw data.
    QByteArray message(int i) const { return spy.at(i).at(0).toByteArray(); }
    QByteArray data(int i) const { return spy.at(i).at(1).toByteArray(); }
    // Everything sent to the channel so far, in order: a marker of our own comes back after
    // every message sent before it.
    bool drain()
    {
        // Counts the markers before sending, so that one left from an earlier drain() does not end
        // the wait. Gives false when the new marker does not come back before qWaitFor() times
        // out.
        const qsizetype markers = count("marker");
        QCopChannel::send(receiver.channel(), "marker");
        return QTest::qWaitFor([this, markers] { return count("marker") > markers; });
    }
    qsizetype count(const QByteArray &msg) const
    {
        qsizetype n = 0;
        for (int i = 0; i < spy.size(); ++i)
            n += message(i) == msg ? 1 : 0;
        return n;
    }
    // Leaves out the markers, so a test can compare the list however often it has drained the
    // channel.
    QList<QByteArray> messages() const
    {
        QList<QByteArray> all;
        for (int i = 0; i < spy.size(); ++i) {
            if (message(i) != "marker")
                all << message(i);
        }
        return all;
    }
};

// Registered channels for activePlayerFrom().
QSet<QString> &registeredChannels()
{
    // Held outside isInSet() because that is passed as a plain function with no state of its own.
    // It outlives a test, so cleanup() empties it.
    static QSet<QString> set;
    return set;
}
bool isInSet(const QString &channel)
{
    return registeredChannels().contains(channel);
}

} // namespace

class TestKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Rules.
    void arrowAction_data();
    void arrowAction();
    void highlightSteps_data();
    void highlightSteps();
    void dialerKeys_data();
    void dialerKeys();
    void volumeSteps_data();
    void volumeSteps();
    void hardKeyMessage_data();
    void hardKeyMessage();
    void playerOrder();

    // The desktop.
    void releaseKeys_data();
    void releaseKeys();
    void quitQuestion();
    void digitOpensDialer_data();
    void digitOpensDialer();
    void volumeKeys_data();
    void volumeKeys();
    void lockedKeypad_data();
    void lockedKeypad();
    void centreKeyIgnoredWhileSliding();
    void arrowsWithBarSlidOut_data();
    void arrowsWithBarSlidOut();
    void musicKey();
    void rightFromSlotFive_data();
    void rightFromSlotFive();
    void otherKeysRemoveHighlight_data();
    void otherKeysRemoveHighlight();
    void voiceKey_data();
    void voiceKey();
    void callKey_data();
    void callKey();

private:
    void makeScreen();
    void writeShortcuts(int count);
    // Sends repeats + 1 presses in all, the first as a real press and the rest marked as repeated.
    void press(int key, int repeats = 0);
    void release(int key);
    void click(int key, int repeats = 0)
    {
        press(key, repeats);
        release(key);
    }
    // Launches that reached the application manager so far.
    Uuids launches();
    // Closes the next modal popup as soon as it runs and remembers it; a popup that never
    // opens leaves nothing behind.
    void closeNextModal();
    // Null while the bar is not sliding.
    QTimer *slideTimer() const;

    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
    std::unique_ptr<Listener> m_launcher;
    bool m_modal = false; // the popups that ran are deleted by then: what they showed is kept
    QString m_modalName, m_modalTitle, m_modalText, m_modalClass;
    // -1 as long as no popup has been seen, which keeps that case apart from a popup that ran with
    // the flag at 0.
    int m_popupOpenWhileShown = -1;
    // init() does not touch it. Every row of releaseKeys() sets it, and the last one leaves it
    // false for the tests that follow.
    bool m_repeatReleases = false;
    std::unique_ptr<QTimer> m_modalPoll;
};

void TestKeys::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // EXIT_TEXT is the question that quitQuestion() later finds in the popup.
    QVERIFY(writeAppFile("languages/en-us",
        "[COMMON]\nMENU_MENU = Menu\nMENU_MAIN = Main\n[TEXT]\nEXIT_TEXT = Leave Sorbenix?\n"));
    // All eight buttons get a program, so a key that starts the wrong one shows up as a wrong UUID
    // and not as silence.
    for (int n = 1; n <= 8; ++n)
        m_phone->config("BUTTONS", QStringLiteral("Exec%1").arg(n), button(n).toString());
    // With the bar at the bottom, Left and Right move the highlight while Up and Down run programs
    // 5 and 6; the tests of the real desktop count on this.
    m_phone->config("AM", "BarPosition", "Down");

    // desk is global, so without this the highlight, key count or music mode of one test would
    // carry over into the next.
    desk = DesktopState();
    m_modal = false;
    m_modalName.clear();
    m_modalTitle.clear();
    m_modalText.clear();
    m_modalClass.clear();
    m_popupOpenWhileShown = -1;
    // Launches of an earlier test still on their way arrive before the first marker.
    m_launcher = std::make_unique<Listener>(QLatin1String(Ezx::Wire::LauncherChannel));
    QVERIFY(m_launcher->drain());
    // Drops the marker along with the late launches, so launches() starts from an empty list.
    m_launcher->spy.clear();
}

void TestKeys::cleanup()
{
    // The poll goes first, so that it cannot fire while the screen is being taken down, and the
    // phone goes last, after everything that works on its files.
    m_modalPoll.reset();
    m_screen.reset();
    m_launcher.reset();
    m_phone.reset();
    registeredChannels().clear();
}

void TestKeys::makeScreen()
{
    // Tests write their settings before calling this, so that the new screen finds them, and
    // change fields of desk afterwards.
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    m_screen->activateWindow();
    m_screen->setFocus();
    // Focus comes through the event loop, so it is waited for. If it never comes, the macro marks
    // the test as failed but returns from this helper alone, and the caller goes on.
    QTRY_VERIFY(m_screen->hasFocus());
}

void TestKeys::writeShortcuts(int count)
{
    // The number of shortcuts is stored apart from their entries, and both must agree. Entry n
    // gets shortcut(n), so a launched UUID tells the position on the bar.
    m_phone->config("AM", "Icons", QString::number(count));
    for (int n = 1; n <= count; ++n) {
        m_phone->config(
            "PROGRAMS", QStringLiteral("Program%1").arg(n), QStringLiteral("Shortcut %1").arg(n));
        m_phone->config("PROGRAMS", QStringLiteral("Exec%1").arg(n), shortcut(n).toString());
    }
}

void TestKeys::press(int key, int repeats)
{
    // Repeats of 5 therefore mean six presses, the count that the rows of releaseKeys_data() speak
    // of.
    for (int i = 0; i <= repeats; ++i) {
        if (i > 0 && m_repeatReleases) {
            // A PC keyboard's repeat: a release and a press, both marked as repeated.
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(m_screen.get(), &up);
        }
        // sendEvent() returns after the screen has handled the key, so a test can look at desk at
        // once. A popup that the key opens runs inside this call.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
        QCoreApplication::sendEvent(m_screen.get(), &event);
    }
}

void TestKeys::release(int key)
{
    // Not marked as a repeat, unlike the releases that press() can put between its presses; this
    // is the one that really ends a key press.
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_screen.get(), &event);
}

Uuids TestKeys::launches()
{
    // Waits for the marker first, so an empty result means that nothing was launched and not that
    // a launch is still on its way.
    if (!m_launcher->drain())
        qWarning() << "the launcher channel did not answer";
    Uuids ids;
    // Goes through everything since init() and clears nothing, so a second call in a test gives
    // the earlier launches again, followed by the new ones.
    for (int i = 0; i < m_launcher->spy.size(); ++i) {
        if (m_launcher->message(i) != "launchApp")
            continue;
        // Reads the UUID at the start of the data and ignores whatever follows it.
        QDataStream in(m_launcher->data(i));
        ids << Qt2::readUuid(in);
    }
    return ids;
}

void TestKeys::closeNextModal()
{
    // Polled: the desktop lets pending events run before the popup opens (CheckBT()).
    m_modalPoll = std::make_unique<QTimer>();
    m_modalPoll->setInterval(5);
    connect(m_modalPoll.get(), &QTimer::timeout, this, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before the popup is closed, so that a popup opened later is not closed unless a
        // test asks again.
        m_modalPoll->stop();
        m_modal = true;
        m_modalName = modal->objectName();
        m_modalClass = QString::fromLatin1(modal->metaObject()->className());
        // Read while the popup is still up, since the flag is back at 0 once it has closed.
        m_popupOpenWhileShown = desk.popupOpen;
        // Other modal widgets leave title and text empty; for them the class and object name are
        // kept.
        if (auto *popup = qobject_cast<ZPopup *>(modal)) {
            m_modalTitle = popup->title();
            m_modalText = popup->instructText();
        }
        // The popups under test take F2 as cancel. It is sent to the popup directly, whichever
        // widget has the focus.
        QKeyEvent cancel(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QCoreApplication::sendEvent(modal, &cancel);
    });
    m_modalPoll->start();
}

QTimer *TestKeys::slideTimer() const
{
    for (QTimer *timer : m_screen->findChildren<QTimer *>()) {
        // Known by its interval alone, so this must follow the desktop if the slide's 5 ms
        // changes. The poll of closeNextModal() has the same interval but is no child of the
        // screen, and so is not found.
        if (timer->isActive() && timer->interval() == 5)
            return timer;
    }
    return nullptr;
}

// Rules.

void TestKeys::arrowAction_data()
{
    using A = KeyState::ArrowAction;
    // The arrows along the bar move the highlight and those across it run a program: Up 5, Down 6,
    // Left 7, Right 8. Rows that run nothing expect program 0.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("barOut");
    QTest::addColumn<int>("centerKey");
    QTest::addColumn<int>("noHighlight");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("program");

    const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
    QTest::newRow("horizontal, left moves back")
        << left << "Up" << 0 << 0 << 1 << int(A::MoveBack) << 0;
    QTest::newRow("horizontal, right moves on")
        << right << "Down" << 0 << 0 << 1 << int(A::MoveForward) << 0;
    QTest::newRow("horizontal, up runs 5") << up << "Up" << 0 << 0 << 0 << int(A::RunProgram) << 5;
    QTest::newRow("horizontal, down runs 6")
        << down << "Down" << 0 << 0 << 0 << int(A::RunProgram) << 6;
    QTest::newRow("vertical, up moves back")
        << up << "Left" << 0 << 0 << 0 << int(A::MoveBack) << 0;
    QTest::newRow("vertical, down moves on")
        << down << "Right" << 0 << 0 << 0 << int(A::MoveForward) << 0;
    QTest::newRow("vertical, left runs 7")
        << left << "Right" << 0 << 0 << 0 << int(A::RunProgram) << 7;
    QTest::newRow("vertical, right runs 8")
        << right << "Left" << 0 << 0 << 0 << int(A::RunProgram) << 8;
    // While the bar is slid out its position does not count: Right would move along a bar at "Up",
    // but here it runs program 8.
    QTest::newRow("slid out, right runs 8")
        << right << "Up" << 1 << 0 << 0 << int(A::RunProgram) << 8;
    QTest::newRow("slid out, unknown bar")
        << up << "Middle" << 1 << 0 << 0 << int(A::RunProgram) << 5;
    // In this mode an arrow along the bar moves the highlight just when there is one to move. Left
    // thus runs program 7 without a highlight, and in the next row moves it back.
    QTest::newRow("centre key mode, no highlight")
        << left << "Up" << 0 << 1 << 1 << int(A::RunProgram) << 7;
    QTest::newRow("centre key mode, highlight")
        << left << "Up" << 0 << 1 << 0 << int(A::MoveBack) << 0;
    // With the bar in place, an unknown position gives no direction to tell along from across, so
    // nothing happens, whereas the slid-out row with the same position still runs program 5.
    QTest::newRow("unknown bar") << left << "Middle" << 0 << 0 << 0 << int(A::Nothing) << 0;
    QTest::newRow("not an arrow") << int(Qt::Key_Return) << "Up" << 1 << 0 << 0 << int(A::Nothing)
                                  << 0;
}

void TestKeys::arrowAction()
{
    QFETCH(int, key);
    QFETCH(QString, bar);
    QFETCH(int, barOut);
    QFETCH(int, centerKey);
    QFETCH(int, noHighlight);
    QFETCH(int, kind);
    QFETCH(int, program);

    const KeyState::ArrowAction action
        = KeyState::arrowAction(key, bar, barOut, centerKey, noHighlight);
    QCOMPARE(int(action.kind), kind);
    QCOMPARE(action.program, program);
}

void TestKeys::highlightSteps_data()
{
    // The bar shows five slots, so the highlighted shortcut is firstVisibleIcon + selectedSlot.
    // With 8 shortcuts firstVisibleIcon goes from 0 to 3, that is 8 - 5. Style 0 stops at the
    // ends, 1 wraps round, and 2 moves the carousel.
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QList<int>>("before"); // selectedSlot, firstVisibleIcon, carouselStart
    QTest::addColumn<QList<int>>("after");

    using L = QList<int>;
    QTest::newRow("hidden: first press only shows")
        << true << 0 << 8 << 1 << L { 3, 0, 1 } << L { 3, 0, 1 };
    QTest::newRow("next slot") << true << 0 << 8 << 0 << L { 3, 0, 1 } << L { 4, 0, 1 };
    // Slot 5 is the last, so the bar moves under it: the highlight goes from shortcut 2 + 5 = 7 to
    // 3 + 5 = 8.
    QTest::newRow("normal, scrolls from slot 5")
        << true << 0 << 8 << 0 << L { 5, 2, 1 } << L { 5, 3, 1 };
    QTest::newRow("normal, stays at the end")
        << true << 0 << 8 << 0 << L { 5, 3, 1 } << L { 5, 3, 1 };
    // From shortcut 3 + 5 = 8, the last, to shortcut 0 + 1 = 1.
    QTest::newRow("continued, wraps to the start")
        << true << 1 << 8 << 0 << L { 5, 3, 1 } << L { 1, 0, 1 };
    // carouselStart goes from 8 to 9 although there are 8 shortcuts: the step itself does not
    // bring it back into range.
    QTest::newRow("fixed, moves the carousel")
        << true << 2 << 8 << 0 << L { 3, 0, 8 } << L { 4, 0, 9 };
    QTest::newRow("normal, scrolls back from slot 1")
        << false << 0 << 8 << 0 << L { 1, 2, 1 } << L { 1, 1, 1 };
    QTest::newRow("normal, stays at the start")
        << false << 0 << 8 << 0 << L { 1, 0, 1 } << L { 1, 0, 1 };
    QTest::newRow("continued, wraps to the end")
        << false << 1 << 8 << 0 << L { 1, 0, 1 } << L { 5, 3, 1 };
    // Here too the plain step is expected, with slot 0 and first icon -1, so whoever uses the
    // result has to allow for values outside the bar.
    QTest::newRow("fixed, back past the start")
        << false << 2 << 8 << 0 << L { 1, 0, 1 } << L { 0, -1, 0 };
    // Fewer shortcuts than slots: the bar never scrolls before its first shortcut.
    QTest::newRow("normal, 3 shortcuts, end")
        << true << 0 << 3 << 0 << L { 5, 0, 1 } << L { 5, 0, 1 };
    // The last page would start at 3 - 5 = -2, which is held at 0. The highlight still goes to
    // slot 5, past the third shortcut.
    QTest::newRow("continued, 3 shortcuts, wrap back")
        << false << 1 << 3 << 0 << L { 1, 0, 1 } << L { 5, 0, 1 };
    // A count of 0 must leave everything as it is.
    QTest::newRow("no shortcuts configured")
        << true << 0 << 0 << 0 << L { 5, 0, 1 } << L { 5, 0, 1 };
}

void TestKeys::highlightSteps()
{
    QFETCH(bool, forward);
    QFETCH(int, style);
    QFETCH(int, count);
    QFETCH(int, hidden);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);

    // The three numbers of a row are in the order named at the "before" column.
    const KeyState::Highlight h { before[0], before[1], before[2] };
    const KeyState::Highlight r = forward ? KeyState::stepForward(h, hidden, style, count)
                                          : KeyState::stepBack(h, hidden, style, count);
    // The extra brackets keep the commas between the braces from being read as further arguments
    // of the macro.
    QCOMPARE((QList<int> { r.selectedSlot, r.firstVisibleIcon, r.carouselStart }), after);
}

void TestKeys::dialerKeys_data()
{
    QTest::addColumn<int>("key");
    // Kept apart from "first", because the dialer can also open with nothing typed: an empty text
    // with opens set is not the same as a key that does not open it.
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("first");

    QTest::newRow("0") << int(Qt::Key_0) << true << "0";
    QTest::newRow("9") << int(Qt::Key_9) << true << "9";
    QTest::newRow("*") << int(Qt::Key_Asterisk) << true << "*";
    QTest::newRow("#") << int(Qt::Key_NumberSign) << true << "#";
    QTest::newRow("space: empty") << int(Qt::Key_Space) << true << "";
    QTest::newRow("code 0") << 0 << true << "";
    // Plus is 0x2b, right after the asterisk at 0x2a and below the digits, which start at 0x30, so
    // it catches a rule that takes everything from # to 9.
    QTest::newRow("+ is past the range") << int(Qt::Key_Plus) << false << "";
    QTest::newRow("A") << int(Qt::Key_A) << false << "";
    QTest::newRow("centre key") << int(Qt::Key_Return) << false << "";
}

void TestKeys::dialerKeys()
{
    QFETCH(int, key);
    QFETCH(bool, opens);
    QFETCH(QString, first);

    const std::optional<QString> got = KeyState::dialerFirstCharacter(key);
    // Compared before the text, since reading an empty optional is undefined.
    QCOMPARE(got.has_value(), opens);
    if (got)
        QCOMPARE(*got, first);
}

void TestKeys::volumeSteps_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("after"); // -1: unchanged

    // The volume goes from 0 to 7. At either end the result is no value at all and not the same
    // volume again, so the caller can tell that there is nothing to change.
    QTest::newRow("up") << int(Qt::Key_PageUp) << 3 << 4;
    QTest::newRow("up to the top") << int(Qt::Key_PageUp) << 6 << 7;
    QTest::newRow("up at the top") << int(Qt::Key_PageUp) << 7 << -1;
    QTest::newRow("down") << int(Qt::Key_PageDown) << 3 << 2;
    QTest::newRow("down at the bottom") << int(Qt::Key_PageDown) << 0 << -1;
    QTest::newRow("another key") << int(Qt::Key_Return) << 3 << -1;
}

void TestKeys::volumeSteps()
{
    QFETCH(int, key);
    QFETCH(int, volume);
    QFETCH(int, after);

    // -1 is outside the range of volumes and so can stand for "no value".
    QCOMPARE(KeyState::steppedVolume(key, volume).value_or(-1), after);
}

void TestKeys::hardKeyMessage_data()
{
    QTest::addColumn<QByteArray>("msg");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("voicePress");

    // The data is two ints of four bytes each, the key's code and then 1 for down or 0 for up.
    QTest::newRow("voice down") << QByteArray("keyMsg(int,int)") << ints({ 0x1035, 1 }) << true;
    // Data after the two ints does not spoil the message; too little data does, as the rows with 4
    // and 7 of the 8 bytes show.
    QTest::newRow("more data after it")
        << QByteArray("keyMsg(int,int)") << ints({ 0x1035, 1 }) + "xyz" << true;
    QTest::newRow("voice up") << QByteArray("keyMsg(int,int)") << ints({ 0x1035, 0 }) << false;
    QTest::newRow("another key") << QByteArray("keyMsg(int,int)") << ints({ 0x1034, 1 }) << false;
    // The code on the wire is 0x1035, so Qt 6's own value for F6 must not be taken for it.
    QTest::newRow("Qt 6 code") << QByteArray("keyMsg(int,int)") << ints({ Qt::Key_F6, 1 }) << false;
    QTest::newRow("code only") << QByteArray("keyMsg(int,int)") << ints({ 0x1035, 1 }).left(4)
                               << false;
    QTest::newRow("one byte short")
        << QByteArray("keyMsg(int,int)") << ints({ 0x1035, 1 }).left(7) << false;
    QTest::newRow("empty") << QByteArray("keyMsg(int,int)") << QByteArray() << false;
    QTest::newRow("another message") << QByteArray("keyMsg(int)") << ints({ 0x1035, 1 }) << false;
}

void TestKeys::hardKeyMessage()
{
    QFETCH(QByteArray, msg);
    QFETCH(QByteArray, data);
    QFETCH(bool, voicePress);

    QCOMPARE(KeyState::isVoicePress(msg, data), voicePress);
}

void TestKeys::playerOrder()
{
    // 0 is no player, 1 one of the platform's players and 2 Rockbox. zPlayer stays registered in
    // the last step, so the 2 there shows the order and not just that Rockbox was found.
    QCOMPARE(KeyState::activePlayerFrom(&isInSet), 0);
    registeredChannels() = { QStringLiteral("EZX/Application/zPlayer") };
    QCOMPARE(KeyState::activePlayerFrom(&isInSet), 1);
    // Rockbox is asked after the platform's players and wins.
    registeredChannels() << QStringLiteral("EZX/Application/rockboxui.landscape");
    QCOMPARE(KeyState::activePlayerFrom(&isInSet), 2);
}

// The desktop.

void TestKeys::releaseKeys_data()
{
    QTest::addColumn<int>("key");
    // One less than the number of presses: 4 repeats are five presses and still short, 5 repeats
    // are six and long.
    QTest::addColumn<int>("repeats");
    QTest::addColumn<Uuids>("launched");
    QTest::addColumn<bool>("torch");
    QTest::addColumn<bool>("repeatReleases");

    QTest::newRow("camera, short") << int(Qt::Key_F5) << 0 << Uuids { button(4) } << false << false;
    QTest::newRow("camera, five presses is short")
        << int(Qt::Key_F5) << 4 << Uuids { button(4) } << false << false;
    // A long press switches on the torch in place of the camera's program, so nothing may be
    // launched.
    QTest::newRow("camera, six presses is long")
        << int(Qt::Key_F5) << 5 << Uuids {} << true << false;
    // The repeated releases between the presses must not end the key press, or it would count as
    // six short ones and start the program.
    QTest::newRow("camera, long on a PC keyboard")
        << int(Qt::Key_F5) << 5 << Uuids {} << true << true;
    QTest::newRow("clear, short") << int(Qt::Key_F3) << 0 << Uuids {} << false << false;
}

void TestKeys::releaseKeys()
{
    QFETCH(int, key);
    QFETCH(int, repeats);
    QFETCH(Uuids, launched);
    QFETCH(bool, torch);
    QFETCH(bool, repeatReleases);

    m_repeatReleases = repeatReleases;
    const QString torchMark = m_phone->path(QStringLiteral("/torch.ran"));
    // Stands in for the torch program and leaves an empty file torch.ran in its working directory.
    // The test looks for that in the phone's root, so the program also has to be started there.
    QVERIFY(writeFile(m_phone->path(QStringLiteral("/ezxlocal/Vorlaxen/usr/bin/torchlight")),
        "#!/bin/sh\n: > torch.ran\n"));
    // A newly written file is not executable, and the script could not be started without this.
    QVERIFY(QFile::setPermissions(
        m_phone->path(QStringLiteral("/ezxlocal/Vorlaxen/usr/bin/torchlight")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    makeScreen();

    closeNextModal();
    click(key, repeats);
    QCoreApplication::processEvents();
    // Shows the class of the popup that should not have opened, which says more than a bare
    // failure.
    QVERIFY2(!m_modal, qPrintable(m_modalClass));
    QCOMPARE(launches(), launched);
    // Had the count stayed, the next short press would start from it and soon pass for a long one.
    QCOMPARE(desk.keyRepeatCount, 0);
    // The torch runs as a process of its own and may finish later, so its file is waited for.
    if (torch)
        QTRY_VERIFY(QFile::exists(torchMark));
    else
        QVERIFY(!QFile::exists(torchMark));
}

void TestKeys::quitQuestion()
{
    makeScreen();
    desk.selectionHidden = 0;
    closeNextModal(); // answers "No"
    // Seven presses, enough for a long one. The question opens and is answered before this call
    // returns.
    click(Qt::Key_F3, 6);
    QVERIFY(m_modal);
    QCOMPARE(m_modalClass, QStringLiteral("ZMessageDlg"));
    QCOMPARE(m_modalName, QStringLiteral("ZMessageDlg"));
    QCOMPARE(m_modalTitle, QStringLiteral("Sorbenix"));
    QCOMPARE(m_modalText, QStringLiteral("Leave Sorbenix?"));
    // The answer was No, so the desktop stays, and the long press must not have started a program
    // either.
    QVERIFY(m_screen->isVisible());
    QCOMPARE(desk.keyRepeatCount, 0);
    QCOMPARE(launches(), Uuids {});
}

void TestKeys::digitOpensDialer_data()
{
    QTest::addColumn<int>("key");
    // The value desk.popupOpen has before the key; with 1 the key must be ignored.
    QTest::addColumn<int>("popupBefore");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("first");

    QTest::newRow("5") << int(Qt::Key_5) << 0 << true << "5";
    QTest::newRow("#") << int(Qt::Key_NumberSign) << 0 << true << "#";
    QTest::newRow("space opens it empty") << int(Qt::Key_Space) << 0 << true << "";
    QTest::newRow("a popup is open") << int(Qt::Key_5) << 1 << false << "";
}

void TestKeys::digitOpensDialer()
{
    QFETCH(int, key);
    QFETCH(int, popupBefore);
    QFETCH(bool, opens);
    QFETCH(QString, first);

    makeScreen();
    desk.popupOpen = popupBefore;
    // A QPointer turns null when its dialer is deleted, which tells a new dialer apart from the
    // old one without touching a dangling pointer.
    const QPointer<zCalls> waiting = m_screen->dialer();
    closeNextModal();
    press(key);
    QCoreApplication::processEvents();
    QCOMPARE(m_modal, opens);
    if (!opens) {
        // An ignored key must leave the waiting dialer as it was and not replace it.
        QCOMPARE(m_screen->dialer(), waiting.data());
        return;
    }
    QCOMPARE(m_modalClass, QStringLiteral("zCalls"));
    QCOMPARE(m_modalText, first);
    QCOMPARE(m_popupOpenWhileShown, 1);
    // The dialer that ran is gone; a fresh one waits for the next key.
    QVERIFY(waiting.isNull());
    QVERIFY(m_screen->dialer());
    QVERIFY(!m_screen->dialer()->isVisible());

    // Closing the dialer lets the next key open a dialer again.
    QCOMPARE(desk.popupOpen, 0);
    // Cleared, or the first popup would make the last check pass without a second one.
    m_modal = false;
    closeNextModal();
    press(key);
    QCoreApplication::processEvents();
    QVERIFY(m_modal);
}

void TestKeys::volumeKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("airplane");
    QTest::addColumn<int>("music");
    QTest::addColumn<bool>("platformPlayer");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QByteArrayList>("toRockbox");
    // The volume starts at 3, so 3 means untouched, while the rows with the platform's player
    // expect 4 after up and 2 after down.
    QTest::addColumn<int>("volume");

    QTest::newRow("profile popup")
        << int(Qt::Key_PageUp) << false << 0 << false << true << QByteArrayList {} << 3;
    // Airplane mode keeps the profile popup shut. It does not stop music mode, as the "music mode,
    // down" row has it on as well.
    QTest::newRow("airplane mode: nothing")
        << int(Qt::Key_PageDown) << true << 0 << false << false << QByteArrayList {} << 3;
    QTest::newRow("music mode, up")
        << int(Qt::Key_PageUp) << false << 1 << false << false << QByteArrayList { "VOLUP" } << 3;
    QTest::newRow("music mode, down") << int(Qt::Key_PageDown) << true << 1 << false << false
                                      << QByteArrayList { "VOLDOWN" } << 3;
    // The player counts by its registered channel alone, with music mode off: the key then changes
    // the speaker's volume and neither opens the popup nor tells Rockbox.
    QTest::newRow("player channel, up")
        << int(Qt::Key_PageUp) << false << 0 << true << false << QByteArrayList {} << 4;
    QTest::newRow("player channel, down")
        << int(Qt::Key_PageDown) << false << 0 << true << false << QByteArrayList {} << 2;
}

void TestKeys::volumeKeys()
{
    QFETCH(int, key);
    QFETCH(bool, airplane);
    QFETCH(int, music);
    QFETCH(bool, platformPlayer);
    QFETCH(bool, popup);
    QFETCH(QByteArrayList, toRockbox);
    QFETCH(int, volume);

    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, airplane ? 1 : 0));
    makeScreen();
    Listener rockbox(QStringLiteral("EZX/Application/SDL"));
    // Nothing is read from this channel. It just has to exist while the key is pressed, as the
    // sign that the platform's player is running.
    std::unique_ptr<QCopChannel> player;
    if (platformPlayer)
        player = std::make_unique<QCopChannel>(QStringLiteral("EZX/Application/mediaplayer"));
    desk.musicMode = music;
    // In music mode the player is Rockbox, number 2.
    desk.activePlayer = music ? 2 : 0;
    const QPointer<zProfile> waiting = m_screen->profilePopup();

    closeNextModal();
    press(key);
    QCoreApplication::processEvents();
    QCOMPARE(m_modal, popup);
    if (popup) {
        QCOMPARE(m_modalClass, QStringLiteral("zProfile"));
        QCOMPARE(m_popupOpenWhileShown, 1);
        QVERIFY(waiting.isNull());
        QVERIFY(m_screen->profilePopup());
    } else {
        QCOMPARE(desk.popupOpen, 0);
    }
    // Also run for the rows that expect no message, so that an empty list is a real answer.
    QVERIFY(rockbox.drain());
    QCOMPARE(rockbox.messages(), toRockbox);
    QCOMPARE(desk.speakerVolume, volume);
    // The new volume must reach the phone's stored state too, and not just desk.
    if (platformPlayer)
        QCOMPARE(Ezx::PhoneState::number(Ezx::PhoneState::SpeakerVolume), volume);
}

void TestKeys::lockedKeypad_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("repeats");

    QTest::newRow("right") << int(Qt::Key_Right) << 0;
    QTest::newRow("centre") << int(Qt::Key_Return) << 0;
    QTest::newRow("5") << int(Qt::Key_5) << 0;
    QTest::newRow("camera, long") << int(Qt::Key_F5) << 7;
    QTest::newRow("side") << int(Qt::Key_Enter) << 0;
}

void TestKeys::lockedKeypad()
{
    QFETCH(int, key);
    QFETCH(int, repeats);

    makeScreen();
    // The lock is set both in the phone's state and in desk, so that the two agree whichever the
    // desktop asks.
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::KeypadLock, 1));
    desk.lockState = QStringLiteral("YES");
    // A visible highlight on slot 2 makes it show if a locked key moves or removes it.
    desk.selectionHidden = 0;
    desk.selectedSlot = 2;

    closeNextModal();
    // Set to 40 again before each step, so that the press, the release and the voice key's message
    // each have to prove that they reset it. A locked key does nothing, but still counts as use of
    // the phone.
    desk.idleSeconds = 40;
    press(key, repeats);
    QCOMPARE(desk.idleSeconds, 0);
    desk.idleSeconds = 40;
    release(key);
    QCOMPARE(desk.idleSeconds, 0);
    desk.idleSeconds = 40;
    // Calls the slot directly, so this test needs no hard key channel.
    m_screen->Presionado("keyMsg(int,int)", ints({ 0x1035, 1 }));
    QCOMPARE(desk.idleSeconds, 0);

    QCoreApplication::processEvents();
    QVERIFY(!m_modal);
    QCOMPARE(launches(), Uuids {});
    QCOMPARE(desk.selectionHidden, 0);
    QCOMPARE(desk.selectedSlot, 2);
    QCOMPARE(desk.barHidden, 0);
}

void TestKeys::centreKeyIgnoredWhileSliding()
{
    writeShortcuts(5);
    makeScreen();

    click(Qt::Key_Return);
    // barHidden changes as soon as the slide starts and not when it ends, so the timer is what
    // tells that the bar is still moving.
    QCOMPARE(desk.barHidden, 1);
    QVERIFY(slideTimer());
    click(Qt::Key_Return);
    // Had the second press counted, the bar would have turned back and this would be 0.
    QCOMPARE(desk.barHidden, 1);

    // Waits for the slide to end, after which the same key works again.
    QTRY_VERIFY(!slideTimer());
    click(Qt::Key_Return);
    QCOMPARE(desk.barHidden, 0);
    QCOMPARE(launches(), Uuids {});
}

void TestKeys::arrowsWithBarSlidOut_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("program");

    QTest::newRow("up") << int(Qt::Key_Up) << 5;
    QTest::newRow("down") << int(Qt::Key_Down) << 6;
    QTest::newRow("left") << int(Qt::Key_Left) << 7;
    QTest::newRow("right") << int(Qt::Key_Right) << 8;
}

void TestKeys::arrowsWithBarSlidOut()
{
    QFETCH(int, key);
    QFETCH(int, program);

    writeShortcuts(8);
    makeScreen();
    // Set directly, without a slide, so no timer is running when the arrow comes.
    desk.barHidden = 1;
    click(key);
    QCOMPARE(launches(), Uuids { button(program) });
    // Left and Right would move the highlight with the bar in place; here it stays hidden and the
    // bar does not scroll.
    QCOMPARE(desk.selectionHidden, 1);
    QCOMPARE(desk.firstVisibleIcon, 0);
}

void TestKeys::musicKey()
{
    makeScreen();
    Listener rockbox(QStringLiteral("EZX/Application/SDL"));

    // No player: the music button's program.
    click(Qt::Key_F4);
    QCOMPARE(desk.musicMode, 0);
    QCOMPARE(desk.activePlayer, 0);
    QCOMPARE(launches(), Uuids { button(2) });

    {
        // Rockbox runs just as long as this channel exists. At the end of the block it is gone, so
        // the last part of the test meets the platform's player alone.
        const QCopChannel running(QStringLiteral("EZX/Application/rockboxui.portrait"));
        click(Qt::Key_F4);
        QCOMPARE(desk.activePlayer, 2);
        QCOMPARE(desk.musicMode, 1);

        // In music mode the centre key and the arrows drive the player.
        click(Qt::Key_Return);
        click(Qt::Key_Right);
        click(Qt::Key_Left);
        QVERIFY(rockbox.drain());
        QCOMPARE(rockbox.messages(), (QByteArrayList { "LSOFTKEY", "RIGHT", "LEFT" }));
        // The arrows went to the player, so the highlight has not moved from its first slot.
        QCOMPARE(desk.selectedSlot, 1);

        click(Qt::Key_F4);
        QCOMPARE(desk.musicMode, 0);
    }
    // Still the one launch from the start: with Rockbox running, the music key switched the mode
    // and started no program.
    QCOMPARE(launches(), Uuids { button(2) });

    // A long press with the platform's player starts that player.
    const QCopChannel platform(QStringLiteral("EZX/Application/mediaplayer"));
    // The list of launches goes on from before, so the player's UUID is expected after button(2).
    click(Qt::Key_F4, 6);
    QCOMPARE(desk.activePlayer, 1);
    QCOMPARE(desk.musicMode, 0);
    QCOMPARE(launches(), (Uuids { button(2), QUuid(Launch::MediaPlayerId) }));
}

void TestKeys::rightFromSlotFive_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("first");

    // The first press shows the highlight on slot 1, the next four bring it to slot 5.
    QTest::newRow("normal, to slot 5") << 0 << 5 << 5 << 0;
    // Seven presses: one shows the highlight, four bring it to slot 5 and two scroll the bar, so
    // the first icon is 2.
    QTest::newRow("normal, scrolls") << 0 << 7 << 5 << 2;
    QTest::newRow("normal, last page") << 0 << 8 << 5 << 3;
    QTest::newRow("normal, stays") << 0 << 10 << 5 << 3;
    QTest::newRow("continued, last page") << 1 << 8 << 5 << 3;
    // The eighth press reaches shortcut 8, the last, and the ninth goes round to slot 1 with the
    // bar scrolled back.
    QTest::newRow("continued, wraps") << 1 << 9 << 1 << 0;
}

void TestKeys::rightFromSlotFive()
{
    QFETCH(int, style);
    QFETCH(int, presses);
    QFETCH(int, slot);
    QFETCH(int, first);

    writeShortcuts(8);
    m_phone->config("AM", "BarStyle", QString::number(style));
    makeScreen();
    // Whole clicks and no repeats, so each one is a key press of its own.
    for (int i = 0; i < presses; ++i)
        click(Qt::Key_Right);
    QCOMPARE(desk.selectionHidden, 0);
    QCOMPARE(desk.selectedSlot, slot);
    QCOMPARE(desk.firstVisibleIcon, first);

    // The centre key starts the highlighted shortcut and takes the highlight away.
    click(Qt::Key_Return);
    // The first icon counts from 0 and the slot from 1, so their sum is the shortcut's number: 2 +
    // 5 starts shortcut 7, and after the wrap 0 + 1 starts shortcut 1.
    QCOMPARE(launches(), Uuids { shortcut(first + slot) });
    QCOMPARE(desk.selectionHidden, 1);
}

void TestKeys::otherKeysRemoveHighlight_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("hiddenAfter");

    QTest::newRow("clear") << int(Qt::Key_F3) << 1;
    QTest::newRow("camera") << int(Qt::Key_F5) << 1;
    QTest::newRow("music") << int(Qt::Key_F4) << 1;
    QTest::newRow("side") << int(Qt::Key_Enter) << 1;
    QTest::newRow("letter") << int(Qt::Key_A) << 1;
    // Left runs along the bar and so moves the highlight, while Down in the next row runs across
    // it, starts program 6 and takes the highlight away.
    QTest::newRow("left keeps it") << int(Qt::Key_Left) << 0;
    QTest::newRow("down runs its program") << int(Qt::Key_Down) << 1;
}

void TestKeys::otherKeysRemoveHighlight()
{
    QFETCH(int, key);
    QFETCH(int, hiddenAfter);

    writeShortcuts(8);
    makeScreen();
    // The first click just shows the highlight on slot 1; the second moves it to slot 2.
    click(Qt::Key_Right);
    click(Qt::Key_Right);
    QCOMPARE(desk.selectionHidden, 0);
    QCOMPARE(desk.selectedSlot, 2);
    // No release follows, so the highlight has to go on the press itself, even for keys that start
    // their program on release.
    press(key);
    QCOMPARE(desk.selectionHidden, hiddenAfter);
}

void TestKeys::voiceKey_data()
{
    QTest::addColumn<QByteArray>("msg");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Uuids>("launched");

    QTest::newRow("voice down") << QByteArray("keyMsg(int,int)") << ints({ 0x1035, 1 })
                                << Uuids { button(3) };
    QTest::newRow("voice up") << QByteArray("keyMsg(int,int)") << ints({ 0x1035, 0 }) << Uuids {};
    // The length is given because the data begins with NUL bytes, at which a plain C string would
    // end. Three bytes do not make up even the key's code.
    QTest::newRow("malformed") << QByteArray("keyMsg(int,int)") << QByteArray("\x00\x00\x10", 3)
                               << Uuids {};
    QTest::newRow("another message") << QByteArray("other()") << ints({ 0x1035, 1 }) << Uuids {};
}

void TestKeys::voiceKey()
{
    QFETCH(QByteArray, msg);
    QFETCH(QByteArray, data);
    QFETCH(Uuids, launched);

    // The desktop listens on the broadcast when the platform has it at start-up.
    const QCopChannel platform(QString::fromLatin1(Ezx::Wire::HardKeyChannel));
    makeScreen();
    desk.idleSeconds = 30;
    QCopChannel::send(QLatin1String(Ezx::Wire::HardKeyChannel), msg, data);
    // Every message on this channel resets the idle time, whatever it holds, so reaching 0 shows
    // that the desktop has handled it. Without this wait the rows that expect no launch could pass
    // too early.
    QTRY_COMPARE(desk.idleSeconds, 0);
    QCOMPARE(launches(), launched);
}

void TestKeys::callKey_data()
{
    QTest::addColumn<bool>("inCall");
    QTest::addColumn<QString>("pid");
    // The channel on which the phone program is asked to come forward; empty when it is to be
    // launched instead.
    QTest::addColumn<QString>("raised");
    QTest::addColumn<Uuids>("launched");

    QTest::newRow("idle") << false << "4321"
                          << "" << Uuids { QUuid(Launch::PhoneId) };
    // The channel's last part is the process id from the phone's state, and the running program is
    // raised there rather than started again.
    QTest::newRow("in a call") << true << "4321"
                               << "EZX/Application/4321" << Uuids {};
    // An empty process id reads as 0, and the message goes to that channel.
    QTest::newRow("in a call, no phone process") << true << ""
                                                 << "EZX/Application/0" << Uuids {};
}

void TestKeys::callKey()
{
    QFETCH(bool, inCall);
    QFETCH(QString, pid);
    QFETCH(QString, raised);
    QFETCH(Uuids, launched);

    // The call state and process id are written before the screen is made, so it finds them from
    // the start.
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::InCall, inCall ? 1 : 0));
    QVERIFY(Ezx::PhoneState::setText(Ezx::PhoneState::PhonePid, pid));
    makeScreen();
    std::unique_ptr<Listener> phone;
    if (!raised.isEmpty())
        phone = std::make_unique<Listener>(raised);

    click(Qt::Key_F1);
    QCOMPARE(launches(), launched);
    // Drained first, so that a missing raise() shows as an empty list and not as one that has yet
    // to arrive.
    if (phone) {
        QVERIFY(phone->drain());
        QCOMPARE(phone->messages(), QByteArrayList { "raise()" });
    }
}

DESKTOP_TEST_MAIN(TestKeys)

#include "tst_keys.moc"
