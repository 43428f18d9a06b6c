// The dialer and the alert-profile popup as the desktop opens them, driven by the phone's keys
// the way the platform delivers them (to the window in front), and what crosses the bus: the
// calls placed, the alert style set. Also what a popup leaves behind on the desktop when it
// closes: no key count that turns the next clear key into the quit question, and the keys.

#include "../desktop/desktopfixture.h"

#include "desktopstate.h"
#include "globals.h"
#include "phonekeys.h"
#include "phonestate.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "screenx.h"
#include "tapi.h"
#include "wirenames.h"
#include "zapplication.h"
#include "zcalls.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "znoticedlg.h"
#include "zprofile.h"
#include "zsoftkey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

using namespace DesktopFixture;

namespace {

// What the phone answers to a service code's query, as the desktop's notice shows it.
QString phoneAnswer(const QString &code)
{
    TAPI_CLIENT_Init(0, 0);
    QByteArray answer;
    if (code == QLatin1String("imei"))
        TAPI_ACCE_GetImei(answer);
    else
        TAPI_ACCE_GetBpVersionInfo(answer);
    TAPI_CLIENT_Fini();
    return QString::fromLatin1(answer);
}

ZApplication *app()
{
    return static_cast<ZApplication *>(QCoreApplication::instance());
}

// A key as the platform delivers it: to the popup in front, else to the desktop.
void key(int qtKey, bool press = true, bool repeat = false)
{
    QVERIFY(app()->injectKey(Ezx::Keys::toQt2(qtKey), press, repeat));
}
void click(int qtKey)
{
    key(qtKey, true);
    key(qtKey, false);
}

// Runs the steps in the popup in front as soon as it shows, and closes it if they left it open.
// Records the class of the popup it found.
// The watch of whenPopupShows(); a test's cleanup() ends one that found nothing.
QPointer<QTimer> &popupWatch()
{
    static QPointer<QTimer> watch;
    return watch;
}

// Polled, since a key handler lets pending events run before its popup opens (CheckBT()); a
// later call replaces the watch, and a watch that finds nothing gives up after 5 s.
void whenPopupShows(QString *found, const std::function<void(ZPopup *)> &steps)
{
    QPointer<QTimer> &watch = popupWatch();
    delete watch.data();
    watch = new QTimer(QCoreApplication::instance());
    QElapsedTimer started;
    started.start();
    QObject::connect(watch.data(), &QTimer::timeout, [found, steps, started] {
        auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget());
        if (!popup) {
            if (started.hasExpired(5000))
                popupWatch()->deleteLater();
            return;
        }
        popupWatch()->stop();
        popupWatch()->deleteLater();
        popupWatch() = nullptr; // the steps may watch for the next popup
        *found = QString::fromLatin1(popup->metaObject()->className());
        steps(popup);
        if (popup->isVisible())
            popup->reject();
    });
    watch->start(5);
}

} // namespace

class TestPopups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dialer_data();
    void dialer();
    void dialerLook();
    void profileRows_data();
    void profileRows();
    void profile_data();
    void profile();

    void clearHeldUntilTheDialerCloses();
    void keysAfterAPopupCloses_data();
    void keysAfterAPopupCloses();

private:
    QStringList calls();

    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
    std::unique_ptr<QCopChannel> m_server;
    std::unique_ptr<QSignalSpy> m_requests;
};

void TestPopups::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    QVERIFY(writeAppFile("languages/en-us",
        "[COMMON]\nMENU_SELECT = Select\nMENU_CANCEL = Cancel\n"
        "[CALLS]\nDIAL = Dial\nCALL = Call\nCANCEL = Back\n"
        "[ALERT]\nTITLE = Alert style\nRING = Ring\nVIB = Vibrate\nSILENT = Silent\n"
        "RING_VIB = Ring and vibrate\nVIB_RING = Vibrate then ring\n"
        "[TEXT]\nEXIT_TEXT = Leave?\n"));
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /theme\n"));
    QVERIFY(m_phone->write("/theme/phone_p.ini", "[Font_DialingSmallStd]\nColor = 8388736\n"));
    QVERIFY(writeImage(
        m_phone->path("/theme/alert_vibrate_idle8.png"), solidImage(16, 16, Qt::darkGreen)));
    m_phone->config("AM", "BarPosition", "Down");
    desk = DesktopState();

    m_server = std::make_unique<QCopChannel>(QLatin1String(Ezx::Wire::PlatformServerChannel));
    m_requests = std::make_unique<QSignalSpy>(m_server.get(), &QCopChannel::received);
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    m_screen->activateWindow();
    m_screen->setFocus();
    QTRY_VERIFY(m_screen->hasFocus());
}

void TestPopups::cleanup()
{
    delete popupWatch().data();
    m_screen.reset();
    m_requests.reset();
    m_server.reset();
    m_phone.reset();
}

// The numbers called so far; a marker of our own comes back after every request sent before it.
QStringList TestPopups::calls()
{
    QCopChannel::send(m_server->channel(), "marker");
    if (!QTest::qWaitFor([this] {
            return !m_requests->isEmpty() && m_requests->last().at(0).toByteArray() == "marker";
        }))
        return { QStringLiteral("no answer") };
    QStringList numbers;
    for (const QList<QVariant> &request : std::as_const(*m_requests)) {
        if (request.at(0).toByteArray() != "makeCall(QString)")
            continue;
        QDataStream in(request.at(1).toByteArray());
        numbers << Qt2::readString(in);
    }
    return numbers;
}

void TestPopups::dialer_data()
{
    QTest::addColumn<QList<int>>("keys"); // the first opens the dialer on the desktop
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("called");
    QTest::addColumn<QString>("notice"); // what the desktop shows for a service code

    using L = QList<int>;
    QTest::newRow("IMEI code, key by key")
        << L { '*', '#', '0', '6', '#' } << true << "*#06#" << QStringList {} << "imei";
    QTest::newRow("versions code, key by key") << L { '*', '#', '4', '7', '8', '2', '#' } << true
                                               << "*#4782#" << QStringList {} << "versions";
    QTest::newRow("the IMEI code inside a longer number is no code")
        << L { '1', '*', '#', '0', '6', '#' } << false << "1*#06#" << QStringList {} << "";
    QTest::newRow("12 and two clears")
        << L { '1', '2', Qt::Key_F3, Qt::Key_F3 } << true << "" << QStringList {} << "";
    QTest::newRow("one clear on one digit")
        << L { '7', Qt::Key_F3 } << true << "" << QStringList {} << "";
    QTest::newRow("a clear that leaves digits keeps it open")
        << L { '1', '2', '3', Qt::Key_F3 } << false << "12" << QStringList {} << "";
    QTest::newRow("call key with 123")
        << L { '1', '2', '3', Qt::Key_F1 } << true << "123" << QStringList { "123" } << "";
    QTest::newRow("left soft key with 123")
        << L { '1', '2', '3', Ezx::Keys::SoftLeft } << true << "123" << QStringList { "123" } << "";
    QTest::newRow("call key with an empty number")
        << L { Qt::Key_Space, Qt::Key_F1 } << true << "" << QStringList { "" } << "";
    QTest::newRow("arrows and other keys change nothing") << L { '4', Qt::Key_Left, Qt::Key_Up,
        Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_F5, 'a' }
                                                          << false << "4" << QStringList {} << "";
    QTest::newRow("right soft key")
        << L { '4', Ezx::Keys::SoftRight } << true << "4" << QStringList {} << "";
    QTest::newRow("hang-up key") << L { '4', Qt::Key_F2 } << true << "4" << QStringList {} << "";
    QTest::newRow("second cancel key")
        << L { '4', Qt::Key_F23 } << true << "4" << QStringList {} << "";
}

void TestPopups::dialer()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, closes);
    QFETCH(QString, number);
    QFETCH(QStringList, called);
    QFETCH(QString, notice);

    QString found;
    bool closed = false;
    QString numberShown;
    whenPopupShows(&found, [&](ZPopup *popup) {
        key(keys.first(), false);
        for (int k : keys.mid(1))
            click(k);
        closed = !popup->isVisible();
        numberShown = popup->instructText();
    });
    click(keys.first());

    QCOMPARE(found, QStringLiteral("zCalls"));
    QCOMPARE(closed, closes);
    QCOMPARE(zCalls::dialedNumber(), number);
    if (!closes || notice.isEmpty())
        QCOMPARE(numberShown, number);
    QCOMPARE(calls(), called);
    QCOMPARE(desk.popupOpen, 0);
    // The desktop answers a service code through the dialer's signal, once the dialer is gone.
    if (!notice.isEmpty()) {
        ZNoticeDlg *shown = nullptr;
        QTRY_VERIFY((shown = m_screen->findChild<ZNoticeDlg *>(QStringLiteral("z"))));
        QVERIFY(shown->instructText().contains(phoneAnswer(notice)));
        QCOMPARE(desk.popupOpen, 0);
    } else {
        QTest::qWait(0);
        QVERIFY(!m_screen->findChild<ZNoticeDlg *>(QStringLiteral("z")));
    }
    QVERIFY(m_screen->dialer() && !m_screen->dialer()->isVisible());
}

void TestPopups::dialerLook()
{
    QString found;
    QString title;
    QString left, right;
    QColor colour;
    whenPopupShows(&found, [&](ZPopup *popup) {
        title = popup->title();
        left = popup->softKey()->text(ZSoftKey::LEFT);
        right = popup->softKey()->text(ZSoftKey::RIGHT);
        const QImage shot = popup->grab().toImage();
        // The number's colour is the theme's (one that reads on the box): some pixel is drawn in
        // it.
        for (int y = 0; y < shot.height() && !colour.isValid(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) == QColor(128, 0, 128)) {
                    colour = shot.pixelColor(x, y);
                    break;
                }
            }
        }
    });
    click('8');
    QCOMPARE(found, QStringLiteral("zCalls"));
    QCOMPARE(title, QStringLiteral("Dial"));
    QCOMPARE(left, QStringLiteral("Call"));
    QCOMPARE(right, QStringLiteral("Back"));
    QCOMPARE(colour, QColor(128, 0, 128));
}

void TestPopups::profileRows_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("row");
    QTest::newRow("ring") << 0 << 0;
    QTest::newRow("vibrate") << 3 << 1;
    QTest::newRow("silent") << 4 << 2;
    QTest::newRow("ring and vibrate") << 1 << 3;
    QTest::newRow("vibrate then ring") << 2 << 4;
    QTest::newRow("outside 0-4") << 5 << -1;
    QTest::newRow("negative") << -1 << -1;
}

// The same table both ways: the style's row is marked, and that row gives the style back.
void TestPopups::profileRows()
{
    QFETCH(int, style);
    QFETCH(int, row);
    QCOMPARE(zProfile::rowOfStyle(style), row);
    if (row >= 0)
        QCOMPARE(zProfile::styleOfRow(row), style);
    QCOMPARE(zProfile::styleOfRow(5), -1);
    QCOMPARE(zProfile::styleOfRow(-1), -1);

    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::AlertStyle, style));
    zProfile popup(languageFile);
    popup.SetupProfile(languageFile);
    QCOMPARE(popup.list()->count(), 5);
    QCOMPARE(popup.list()->checkedItem(), row);
    QCOMPARE(popup.list()->item(1)->getSubItemText(2, 0), QStringLiteral("Vibrate"));
    QVERIFY(!popup.list()->item(1)->getPixmap(1).isNull());
    QCOMPARE(popup.title(), QStringLiteral("Alert style"));
    QCOMPARE(popup.softKey()->text(ZSoftKey::LEFT), QStringLiteral("Select"));
}

void TestPopups::profile_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("after");

    using L = QList<int>;
    QTest::newRow("vibrate, the fourth row chosen")
        << 3 << L { Qt::Key_Down, Qt::Key_Down, Qt::Key_Return } << 1;
    QTest::newRow("ring, silent chosen with the soft key")
        << 0 << L { Qt::Key_Down, Qt::Key_Down, Ezx::Keys::SoftLeft } << 4;
    QTest::newRow("outside 0-4, the first row chosen") << 7 << L { Qt::Key_Return } << 0;
    QTest::newRow("up from the top wraps to the last row")
        << 0 << L { Qt::Key_Up, Qt::Key_Return } << 2;
    QTest::newRow("hang-up key sets nothing") << 3 << L { Qt::Key_Down, Qt::Key_F2 } << 3;
    QTest::newRow("second cancel key sets nothing") << 1 << L { Qt::Key_Up, Qt::Key_F23 } << 1;
    QTest::newRow("right soft key sets nothing")
        << 2 << L { Qt::Key_Down, Ezx::Keys::SoftRight } << 2;
    QTest::newRow("digits do nothing") << 4 << L { '5', Qt::Key_F1 } << 4;
}

void TestPopups::profile()
{
    QFETCH(int, style);
    QFETCH(QList<int>, keys);
    QFETCH(int, after);

    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::AlertStyle, style));
    QString found;
    bool closedByKeys = false;
    whenPopupShows(&found, [&](ZPopup *popup) {
        key(Qt::Key_PageUp, false);
        for (int k : keys)
            click(k);
        closedByKeys = !popup->isVisible();
    });
    click(Qt::Key_PageUp);

    QCOMPARE(found, QStringLiteral("zProfile"));
    const bool endsIt = keys.last() != Qt::Key_F1;
    QCOMPARE(closedByKeys, endsIt);
    QCOMPARE(Ezx::PhoneState::number(Ezx::PhoneState::AlertStyle), after);
    QCOMPARE(desk.popupOpen, 0);
    QVERIFY(m_screen->profilePopup() && !m_screen->profilePopup()->isVisible());
}

// The dialer's last digit is cleared with a held clear key: the press and its first repeats
// empty and close the dialer, the other repeats and the release reach the desktop.
void TestPopups::clearHeldUntilTheDialerCloses()
{
    QString found;
    whenPopupShows(&found, [&](ZPopup *) {
        key('1', false);
        key(Qt::Key_F3, true);
    });
    click('1');
    QCOMPARE(found, QStringLiteral("zCalls"));

    QString question;
    whenPopupShows(&question, [](ZPopup *) {});
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_F3, true, true);
    key(Qt::Key_F3, false);
    QCoreApplication::processEvents();
    QCOMPARE(question, QString());
    QCOMPARE(desk.keyRepeatCount, 0);

    // A clear key held on the desktop still asks.
    whenPopupShows(&question, [](ZPopup *popup) { popup->reject(); });
    key(Qt::Key_F3, true);
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_F3, true, true);
    key(Qt::Key_F3, false);
    QCOMPARE(question, QStringLiteral("ZMessageDlg"));
}

void TestPopups::keysAfterAPopupCloses_data()
{
    QTest::addColumn<int>("opener");
    QTest::addColumn<QString>("how");

    QTest::newRow("dialer, its clear key") << int('3') << "clear";
    QTest::newRow("dialer, the mouse on its right soft key") << int('3') << "mouse";
    QTest::newRow("dialer, F2") << int('3') << "F2";
    QTest::newRow("profile, a row chosen") << int(Qt::Key_PageDown) << "choose";
    QTest::newRow("profile, the mouse on its right soft key") << int(Qt::Key_PageDown) << "mouse";
    QTest::newRow("profile, F2") << int(Qt::Key_PageDown) << "F2";
}

// Whatever closed the popup, the next arrow reaches the desktop and moves the bar, and the
// popup's keys left no count behind.
void TestPopups::keysAfterAPopupCloses()
{
    QFETCH(int, opener);
    QFETCH(QString, how);

    QString found;
    bool closed = false;
    whenPopupShows(&found, [&](ZPopup *popup) {
        if (how == QLatin1String("clear")) {
            click(Qt::Key_F3);
        } else if (how == QLatin1String("choose")) {
            click(Qt::Key_Return);
        } else if (how == QLatin1String("F2")) {
            click(Qt::Key_F2);
        } else {
            ZSoftKey *keys = popup->softKey();
            QTest::mouseClick(keys, Qt::LeftButton, Qt::NoModifier,
                QPoint(keys->width() * 3 / 4, keys->height() / 2));
        }
        closed = !popup->isVisible();
    });
    key(opener, true); // its release goes to the popup
    QVERIFY(!found.isEmpty());
    QVERIFY(closed);
    QCOMPARE(desk.popupOpen, 0);
    QCOMPARE(desk.keyRepeatCount, 0);

    QCOMPARE(desk.selectionHidden, 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Behind the closing key's release, which waited for the desktop's handler to return.
    click(Qt::Key_Right);
    QTRY_COMPARE(desk.selectionHidden, 0);
    QCOMPARE(desk.keyRepeatCount, 0);
}

DESKTOP_TEST_MAIN(TestPopups)

#include "tst_popups.moc"
