// Missed calls and unread messages: the notification server's messages on "UNS/Server" as the
// desktop and the missed-events popup read them, and what crosses the bus when the popup is
// used: the launches and the withdrawals, in their order. Also the alarm-status slot.

#include "../desktop/desktopfixture.h"

#include "desktopstate.h"
#include "globals.h"
#include "messagedata.h"
#include "missednotice.h"
#include "phonekeys.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "screenx.h"
#include "wirenames.h"
#include "zapplication.h"
#include "zlabel.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "zmissed.h"
#include "zsoftkey.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

using namespace DesktopFixture;
using TestSupport::ints;

namespace {

// The application id that opening the call entry must send to the launcher, in the form
// QUuid::toString() gives, so the lines can be compared as text.
constexpr char CallLogId[] = "{ce59717d-fb23-4b7c-8800-25ce613f4042}";

// Speaks in the notification server's place. The message goes to everyone listening on the
// channel: the desktop, an open popup and the Bus.
void notify(const QByteArray &msg, const QByteArray &data)
{
    QCopChannel::send(QLatin1String(Ezx::Wire::NotificationChannel), msg, data);
}
void add(qint32 type)
{
    // Only the type matters to these tests. The Bus prints the first two values, so type 0 reads
    // "addItem 0 1", and the 42 stands for the further fields a reader has to tolerate.
    notify(MissedNotice::AddItem, ints({ type, 1, 42 }));
}
void remove(qint32 type)
{
    notify(MissedNotice::RemoveItem, ints({ type, type }));
}

ZApplication *app()
{
    return static_cast<ZApplication *>(QCoreApplication::instance());
}

// What crosses the notification channel and the launcher, in arrival order, as short lines:
// "addItem 0 1", "removeItem 3 3", "launchApp {...}".
class Bus
{
public:
    // Both channels feed the same list through note(), which is what makes the order between a
    // launch and a withdrawal visible. The flag tells the two payload layouts apart.
    Bus()
        : m_notices(QLatin1String(Ezx::Wire::NotificationChannel))
        , m_launcher(QLatin1String(Ezx::Wire::LauncherChannel))
    {
        QObject::connect(&m_notices, &QCopChannel::received,
            [this](const QByteArray &msg, const QByteArray &data) { note(msg, data, false); });
        QObject::connect(&m_launcher, &QCopChannel::received,
            [this](const QByteArray &msg, const QByteArray &data) { note(msg, data, true); });
    }
    // Everything sent so far: a marker comes back after every message sent before it.
    QStringList lines()
    {
        // Counts markers instead of using a flag, so each call waits for its own. The wait runs
        // the event loop, which also lets the desktop and the popup handle their messages; several
        // tests call this just for that. Lines are not removed by reading them: without clear(),
        // the next call returns them again. If the marker does not come back, the "no answer" line
        // makes the caller's comparison fail.
        const qsizetype before = m_markers;
        QCopChannel::send(m_notices.channel(), "marker");
        if (!QTest::qWaitFor([&] { return m_markers > before; }))
            return { QStringLiteral("no answer") };
        return m_lines;
    }
    void clear() { m_lines.clear(); }

private:
    void note(const QByteArray &msg, const QByteArray &data, bool launcher)
    {
        // Markers are only counted, so they never appear among the expected lines.
        if (msg == "marker") {
            ++m_markers;
            return;
        }
        QDataStream in(data);
        if (launcher) {
            m_lines << QStringLiteral("launchApp ") + Qt2::readUuid(in).toString();
            return;
        }
        // The name is cut at the bracket: "removeItem(int,int)" with the data 3, 3 becomes
        // "removeItem 3 3".
        const QString name = QString::fromLatin1(msg.left(msg.indexOf('(')));
        const qint32 type = Qt2::readInt(in);
        const qint32 value = Qt2::readInt(in);
        m_lines << QStringLiteral("%1 %2 %3").arg(name).arg(type).arg(value);
    }

    QCopChannel m_notices;
    QCopChannel m_launcher;
    QStringList m_lines;
    qsizetype m_markers = 0;
};

// The rows' texts of the missed-events popup in front.
QStringList rows(zMissed *popup)
{
    QStringList texts;
    for (int i = 0; i < popup->list()->count(); ++i)
        texts << popup->list()->item(i)->getSubItemText(1, 0);
    return texts;
}

} // namespace

class TestMissed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void decoding_data();
    void decoding();
    void badPayloadsChangeNothing_data();
    void badPayloadsChangeNothing();
    void oneMissedCall();
    void callThenMessage();
    void messageWhileAnotherWindowHasTheFocus();
    void openingTheOnlyCallEntry();
    void openingTheCallEntryOfTwo();
    void openingTheMessageEntry();
    void cancellingWithdrawsBoth_data();
    void cancellingWithdrawsBoth();
    void withdrawnMessageStaysListed();
    void keyHeldWhenThePopupOpens();
    void alarmStatus();

private:
    // Runs the steps in the missed-events popup once the desktop has opened it; false when no
    // popup opened within 5 s. The popup is cancelled if the steps left it open.
    bool whenPopupOpens(const std::function<void(zMissed *)> &steps);
    void focusElsewhere();
    void focusDesktop();

    // The order in which init() builds these matters: the phone's files come first, then the bus,
    // then the desktop. cleanup() takes them down in reverse.
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<Bus> m_bus;
    std::unique_ptr<ScreenX> m_screen;
    // The window that takes the focus from the desktop; null while the desktop is meant to be in
    // front.
    std::unique_ptr<QWidget> m_other;
};

void TestMissed::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    QVERIFY(writeAppFile("languages/en-us",
        "[COMMON]\nMENU_SELECT = Select\nMENU_CANCEL = Cancel\n"
        "[NOTIFY]\nTITLE = Missed events\nMISSEDCALL = Missed calls\nMISSEDMSG = New messages\n"));
    m_phone->config("AM", "BarPosition", "Down");
    desk = DesktopState();
    // The notification server is there before the desktop, which listens only then.
    m_bus = std::make_unique<Bus>();
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    focusDesktop();
    QCOMPARE(desk.missedCalls, 0);
    // Withdrawals of an earlier test still on their way arrive before the marker.
    m_bus->lines();
    m_bus->clear();
}

void TestMissed::cleanup()
{
    m_other.reset();
    m_screen.reset();
    m_bus.reset();
    m_phone.reset();
}

void TestMissed::focusElsewhere()
{
    // While another window has the focus, a notification only sets its flag and opens no popup.
    // Tests use this to have one event pending before the next arrives.
    m_other = std::make_unique<QWidget>();
    m_other->setFocusPolicy(Qt::StrongFocus);
    m_other->show();
    m_other->activateWindow();
    m_other->setFocus();
    QTRY_VERIFY(m_other->hasFocus());
    QVERIFY(!m_screen->hasFocus());
}

void TestMissed::focusDesktop()
{
    // The other window goes first, so that it cannot keep the focus; the wait is needed because
    // the focus change arrives through the event loop.
    m_other.reset();
    m_screen->activateWindow();
    m_screen->setFocus();
    QTRY_VERIFY(m_screen->hasFocus());
}

bool TestMissed::whenPopupOpens(const std::function<void(zMissed *)> &steps)
{
    // The steps run from a timer because the popup is modal: the code that opens it may not return
    // until it is closed, while timers go on firing inside its event loop.
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *popup = qobject_cast<zMissed *>(QApplication::activeModalWidget());
        if (!popup || !popup->isVisible())
            return;
        // Stopped before the steps run. They may run the event loop themselves, as m_bus->lines()
        // does, and another timeout would then start them a second time.
        poll.stop();
        ran = true;
        steps(popup);
        // Also covers a QVERIFY that fails inside the steps: it returns from the lambda only, and
        // the popup must still be closed or the wait would not end. Rejecting counts as
        // cancelling, so it sends withdrawals that callers have to expect.
        if (popup->isVisible())
            popup->reject();
    });
    poll.start(10);
    return QTest::qWaitFor([&] { return ran; }, 5000);
}

void TestMissed::decoding_data()
{
    // The rows fix the rules of the decoder: the full message name must match, the data must hold
    // at least two ints, and the first int must be 0 for a call or 3 for a message. Fields after
    // those are ignored.
    QTest::addColumn<QByteArray>("msg");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("kind"); // -1 nothing, 0 call, 1 message
    QTest::addColumn<bool>("pending");

    QTest::newRow("a missed call") << QByteArray("addItem(int,...)") << ints({ 0, 5 }) << 0 << true;
    QTest::newRow("a message, further fields")
        << QByteArray("addItem(int,...)") << ints({ 3, 0, 1, 2, 3 }) << 1 << true;
    QTest::newRow("a call withdrawn")
        << QByteArray("removeItem(int,int)") << ints({ 0, 0 }) << 0 << false;
    // The second value differs from the type here and must make no difference.
    QTest::newRow("a message withdrawn")
        << QByteArray("removeItem(int,int)") << ints({ 3, 9 }) << 1 << false;
    QTest::newRow("another type") << QByteArray("addItem(int,...)") << ints({ 1, 1 }) << -1
                                  << false;
    // The data would be valid; it is the signature "addItem(int)" that does not match.
    QTest::newRow("another message") << QByteArray("addItem(int)") << ints({ 0, 0 }) << -1 << false;
    QTest::newRow("no data") << QByteArray("addItem(int,...)") << QByteArray() << -1 << false;
    QTest::newRow("the type alone")
        << QByteArray("removeItem(int,int)") << ints({ 0 }) << -1 << false;
    QTest::newRow("seven bytes") << QByteArray("addItem(int,...)") << QByteArray(7, '\0') << -1
                                 << false;
    // Eight bytes are long enough for two ints, so this one is refused for its type: the first
    // four bytes, ff fe 01 7a, are neither 0 nor 3.
    QTest::newRow("garbage") << QByteArray("addItem(int,...)") << QByteArray("\xff\xfe\x01zzzz!")
                             << -1 << false;
}

void TestMissed::decoding()
{
    QFETCH(QByteArray, msg);
    QFETCH(QByteArray, data);
    QFETCH(int, kind);
    QFETCH(bool, pending);
    const std::optional<MissedNotice::Change> change = MissedNotice::change(msg, data);
    // A negative kind in the row means that no change may be reported. The kinds 0 and 1 are the
    // enum's values and not the wire types 0 and 3.
    QCOMPARE(change.has_value(), kind >= 0);
    if (!change)
        return;
    QCOMPARE(int(change->kind), kind);
    QCOMPARE(change->pending, pending);
}

void TestMissed::badPayloadsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("msg");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("short withdrawal") << QByteArray("removeItem(int,int)") << QByteArray(3, '\0');
    // The length is given because the text contains zero bytes; without it, the array would end
    // after the first byte. With it the data is long enough, but its type is unknown.
    QTest::newRow("garbage withdrawal")
        << QByteArray("removeItem(int,int)") << QByteArray("\x7f\x00\x00\x01zzzz", 8);
    QTest::newRow("empty announcement") << QByteArray("addItem(int,...)") << QByteArray();
    QTest::newRow("unknown message") << QByteArray("clearAll()") << ints({ 0, 0 });
}

// Only the message under test reaches the desktop; a message-only popup then shows that the
// flags are as they were.
void TestMissed::badPayloadsChangeNothing()
{
    QFETCH(QByteArray, msg);
    QFETCH(QByteArray, data);
    focusElsewhere();
    add(3);
    QTRY_COMPARE(desk.missedMessages, 1);
    notify(msg, data);
    m_bus->lines();
    QCOMPARE(desk.missedCalls, 0);
    QCOMPARE(desk.missedMessages, 1);
}

void TestMissed::oneMissedCall()
{
    // Copied out inside the steps, because the popup cannot be read after whenPopupOpens()
    // returns.
    QStringList listed;
    QString title;
    add(MissedNotice::CallType);
    QVERIFY(whenPopupOpens([&](zMissed *popup) {
        listed = rows(popup);
        title = popup->title();
        QCOMPARE(popup->list()->currentItem(), 0);
    }));
    QCOMPARE(title, QStringLiteral("Missed events"));
    QCOMPARE(listed, QStringList { "Missed calls" });
}

void TestMissed::callThenMessage()
{
    focusElsewhere();
    add(MissedNotice::CallType);
    QTRY_COMPARE(desk.missedCalls, 1);
    focusDesktop();
    QStringList listed;
    add(MissedNotice::MessageType);
    QVERIFY(whenPopupOpens([&](zMissed *popup) { listed = rows(popup); }));
    QCOMPARE(listed, (QStringList { "Missed calls", "New messages" }));
}

void TestMissed::messageWhileAnotherWindowHasTheFocus()
{
    focusElsewhere();
    add(MissedNotice::MessageType);
    QTRY_COMPARE(desk.missedMessages, 1);
    m_bus->lines();
    QVERIFY(!QApplication::activeModalWidget());

    // The next notification with the desktop in front opens it, even one about nothing.
    focusDesktop();
    QStringList listed;
    notify(MissedNotice::RemoveItem, ints({ 7, 7 }));
    QVERIFY(whenPopupOpens([&](zMissed *popup) { listed = rows(popup); }));
    QCOMPARE(listed, QStringList { "New messages" });
}

void TestMissed::openingTheOnlyCallEntry()
{
    add(MissedNotice::CallType);
    bool closed = false;
    QVERIFY(whenPopupOpens([&](zMissed *popup) {
        m_bus->clear();
        QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Qt::Key_Return), true, false));
        closed = !popup->isVisible();
    }));
    QVERIFY(closed);
    QTRY_COMPARE(m_bus->lines(),
        (QStringList { QStringLiteral("launchApp ") + CallLogId, "removeItem 0 0", "removeItem 0 0",
            "removeItem 3 3" }));
    QCOMPARE(desk.missedCalls, 0);
    QCOMPARE(desk.missedMessages, 0);
}

void TestMissed::openingTheCallEntryOfTwo()
{
    focusElsewhere();
    add(MissedNotice::CallType);
    QTRY_COMPARE(desk.missedCalls, 1);
    focusDesktop();
    add(MissedNotice::MessageType);
    QStringList after;
    bool open = false;
    QVERIFY(whenPopupOpens([&](zMissed *popup) {
        m_bus->clear();
        QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Ezx::Keys::SoftLeft), true, false));
        open = popup->isVisible();
        // The withdrawal comes back to the popup's own receiver, which lists what is left.
        m_bus->lines();
        after = rows(popup);
        QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Ezx::Keys::SoftRight), true, false));
    }));
    QVERIFY(open);
    QCOMPARE(after, QStringList { "New messages" });
    // Cancelling the rest withdrew both again (the list's rebuild runs from the event loop, so
    // the withdrawals may come a turn later).
    QTRY_COMPARE(m_bus->lines(),
        (QStringList { QStringLiteral("launchApp ") + CallLogId, "removeItem 0 0", "removeItem 0 0",
            "removeItem 3 3" }));
}

void TestMissed::openingTheMessageEntry()
{
    focusElsewhere();
    add(MissedNotice::CallType);
    QTRY_COMPARE(desk.missedCalls, 1);
    focusDesktop();
    add(MissedNotice::MessageType);
    // The demo's message viewer is not on this phone: the shell names it.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(
            QStringLiteral("^no helper program \"/ezxlocal/Vorlaxen/usr/bin/msgview\"")));
    QStringList after;
    QVERIFY(whenPopupOpens([&](zMissed *popup) {
        m_bus->clear();
        QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Qt::Key_Down), true, false));
        QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Qt::Key_Return), true, false));
        m_bus->lines();
        after = rows(popup);
    }));
    QCOMPARE(after, QStringList { "Missed calls" });
    // Then the popup was cancelled.
    QTRY_COMPARE(
        m_bus->lines(), (QStringList { "removeItem 3 3", "removeItem 0 0", "removeItem 3 3" }));
}

void TestMissed::cancellingWithdrawsBoth_data()
{
    // The wire types again: 0 announces a call and 3 a message.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cancelKey"); // 0: the mouse on the right soft key
    QTest::newRow("a call, F2") << 0 << int(Qt::Key_F2);
    QTest::newRow("a message, F23") << 3 << int(Qt::Key_F23);
    QTest::newRow("a message, right soft key") << 3 << int(Ezx::Keys::SoftRight);
    QTest::newRow("a call, the mouse") << 0 << 0;
}

void TestMissed::cancellingWithdrawsBoth()
{
    QFETCH(int, type);
    QFETCH(int, cancelKey);
    add(type);
    bool closed = false;
    QVERIFY(whenPopupOpens([&](zMissed *popup) {
        m_bus->clear();
        if (cancelKey) {
            QVERIFY(app()->injectKey(Ezx::Keys::toQt2(cancelKey), true, false));
        } else {
            ZSoftKey *keys = popup->softKey();
            QTest::mouseClick(keys, Qt::LeftButton, Qt::NoModifier,
                QPoint(keys->width() * 3 / 4, keys->height() / 2));
        }
        closed = !popup->isVisible();
    }));
    QVERIFY(closed);
    QTRY_COMPARE(m_bus->lines(), (QStringList { "removeItem 0 0", "removeItem 3 3" }));
    QCOMPARE(desk.missedCalls, 0);
    QCOMPARE(desk.missedMessages, 0);
    // The withdrawals reached the desktop too: nothing opens again, and the next arrow moves
    // the bar.
    QVERIFY(!QApplication::activeModalWidget());
    desk.selectionHidden = 1;
    QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Qt::Key_Right), true, false));
    QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Qt::Key_Right), false, false));
    QCOMPARE(desk.selectionHidden, 0);
    QCOMPARE(desk.keyRepeatCount, 0);
}

void TestMissed::withdrawnMessageStaysListed()
{
    add(MissedNotice::MessageType);
    QStringList after;
    QVERIFY(whenPopupOpens([&](zMissed *popup) {
        // The withdrawal comes from the server's side while the popup is open. The message is its
        // only row, and that row must stay.
        remove(MissedNotice::MessageType);
        m_bus->lines();
        after = rows(popup);
    }));
    QCOMPARE(after, QStringList { "New messages" });
}

// The clear key was held on the desktop when the popup came; its release went to the popup. The
// next short press of it on the desktop is a short press, not the quit question.
void TestMissed::keyHeldWhenThePopupOpens()
{
    const int clear = Ezx::Keys::toQt2(Qt::Key_F3);
    QVERIFY(app()->injectKey(clear, true, false));
    for (int i = 0; i < 6; ++i)
        QVERIFY(app()->injectKey(clear, true, true));
    add(MissedNotice::CallType);
    QVERIFY(whenPopupOpens([&](zMissed *) {
        QVERIFY(app()->injectKey(clear, false, false));
        QVERIFY(app()->injectKey(Ezx::Keys::toQt2(Qt::Key_F2), true, false));
    }));
    QCOMPARE(desk.keyRepeatCount, 0);

    bool asked = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    QVERIFY(app()->injectKey(clear, true, false));
    QVERIFY(app()->injectKey(clear, false, false));
    QCoreApplication::processEvents();
    QVERIFY(!asked);
}

void TestMissed::alarmStatus()
{
    const QDateTime when(QDate(2026, 3, 14), QTime(7, 30, 5));
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << quint32(when.date().toJulianDay()) << quint32(when.time().msecsSinceStartOfDay());
    Qt2::writeCString(out, "Wake");
    Qt2::writeCString(out, "daily");
    out << qint32 { 2 };

    // The trace lines are debug lines, off unless asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("sorbenix.popups.debug=true"));
    QTest::ignoreMessage(QtDebugMsg, "ALARMA: alarmStatus(QDateTime,QCString,QCString,int)");
    QTest::ignoreMessage(QtDebugMsg,
        qPrintable(QStringLiteral("MENSAJE: %1 - Wake - daily - 2").arg(when.toString())));
    m_screen->aStatus("alarmStatus(QDateTime,QCString,QCString,int)", data);
    auto *label = m_screen->findChild<ZLabel *>(QStringLiteral("iconTextLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), when.toString());

    // A short status is traced and not shown.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too short")));
    m_screen->aStatus("alarmStatus()", QByteArray(5, '\1'));
    QCOMPARE(label->text(), when.toString());
}

DESKTOP_TEST_MAIN(TestMissed)

#include "tst_missed.moc"
