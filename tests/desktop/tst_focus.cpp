// The desktop keeps the keys: after a popup or a dialog closes, by a key or by the mouse, the
// desktop has the focus again and the keys work as before; a slide of the bar waits while
// another window has the keys, without a timer, and goes on when the focus comes back.

#include "desktopfixture.h"

#include "desktopstate.h"
#include "globals.h"
#include "phonekeys.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "screenx.h"
#include "wirenames.h"
#include "zimage.h"
#include "zpopup.h"
#include "zsoftkey.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using namespace DesktopFixture;

namespace {

QUuid shortcut(int n)
{
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, uchar(n));
}

ZApplication *zApp()
{
    return static_cast<ZApplication *>(QCoreApplication::instance());
}

// A phone key as the platform gives it: to the window in front, at its focus widget.
void key(int qtKey, int repeats = 0)
{
    for (int i = 0; i <= repeats; ++i)
        QVERIFY(zApp()->injectKey(Ezx::Keys::toQt2(qtKey), true, i > 0));
    QVERIFY(zApp()->injectKey(Ezx::Keys::toQt2(qtKey), false, false));
}

} // namespace

class TestFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keysWorkAfterPopupCloses_data();
    void keysWorkAfterPopupCloses();
    void slideWaitsForFocus();

private:
    // The shortcuts launched so far.
    QList<QUuid> launches();
    // Repeating timers of the desktop that run faster than any clock: the bar's slide.
    int runningTimers() const;
    // The bar's slide has ended: it is out of view (out) or back in it.
    bool slideEnded(bool out) const;

    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
    std::unique_ptr<QCopChannel> m_launcher;
    std::unique_ptr<QSignalSpy> m_launched;
};

void TestFocus::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    m_phone->config("AM", "BarPosition", "Up");
    m_phone->config("AM", "Icons", "5");
    for (int n = 1; n <= 5; ++n) {
        m_phone->config(
            "PROGRAMS", QStringLiteral("Program%1").arg(n), QStringLiteral("S%1").arg(n));
        m_phone->config("PROGRAMS", QStringLiteral("Exec%1").arg(n), shortcut(n).toString());
    }
    desk = DesktopState();

    m_launcher = std::make_unique<QCopChannel>(QLatin1String(Ezx::Wire::LauncherChannel));
    m_launched = std::make_unique<QSignalSpy>(m_launcher.get(), &QCopChannel::received);
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    QTRY_VERIFY(m_screen->hasFocus());
}

void TestFocus::cleanup()
{
    m_screen.reset();
    m_launched.reset();
    m_launcher.reset();
    m_phone.reset();
}

QList<QUuid> TestFocus::launches()
{
    // A marker of our own comes back after every launch sent before it.
    QCopChannel::send(m_launcher->channel(), "marker");
    const auto markerBack = [this] {
        return std::any_of(m_launched->cbegin(), m_launched->cend(),
            [](const QList<QVariant> &m) { return m.at(0).toByteArray() == "marker"; });
    };
    if (!QTest::qWaitFor(markerBack))
        qWarning() << "the launcher channel did not answer";
    QList<QUuid> ids;
    for (const QList<QVariant> &m : std::as_const(*m_launched)) {
        if (m.at(0).toByteArray() != "launchApp")
            continue;
        QDataStream in(m.at(1).toByteArray());
        ids << Qt2::readUuid(in);
    }
    m_launched->clear();
    return ids;
}

int TestFocus::runningTimers() const
{
    int n = 0;
    // The clock's one-shot that aims a tick at the minute is no slide.
    for (const QTimer *timer : m_screen->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        n += timer->isActive() && !timer->isSingleShot() && timer->interval() < 1000 ? 1 : 0;
    return n;
}

bool TestFocus::slideEnded(bool out) const
{
    const auto *slot = m_screen->findChild<ZImage *>(QStringLiteral("slotImage1"));
    return runningTimers() == 0 && desk.slideStep == 0 && desk.barHidden == (out ? 1 : 0)
        && slot->x() == (out ? 23 + 250 : 23);
}

void TestFocus::keysWorkAfterPopupCloses_data()
{
    QTest::addColumn<int>("opener");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("byMouse");
    const struct
    {
        const char *name;
        int key, repeats;
    } popups[] = { { "dialer", Qt::Key_5, 0 }, { "profile popup", Ezx::Keys::VolumeUp, 0 },
        { "quit question", Ezx::Keys::Clear, 6 } };
    for (const auto &p : popups) {
        QTest::addRow("%s, closed by a key", p.name) << p.key << p.repeats << false;
        QTest::addRow("%s, closed by the mouse", p.name) << p.key << p.repeats << true;
    }
}

void TestFocus::keysWorkAfterPopupCloses()
{
    QFETCH(int, opener);
    QFETCH(int, repeats);
    QFETCH(bool, byMouse);

    bool closed = false;
    // Polled: a key handler lets pending events run before its popup opens (CheckBT()).
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget());
        if (!popup)
            return;
        poll.stop();
        if (byMouse)
            QTest::mouseClick(popup->softKey(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
        else
            key(Ezx::Keys::HangUp);
        closed = !popup->isVisible();
    });
    poll.start();
    key(opener, repeats);
    QVERIFY(closed);
    QVERIFY(m_screen->isVisible());
    QTRY_VERIFY(m_screen->hasFocus());

    // The centre key slides the bar out and back in; then the highlight and the launch.
    key(Ezx::Keys::Select);
    QTRY_VERIFY(slideEnded(true));
    key(Ezx::Keys::Select);
    QTRY_VERIFY(slideEnded(false));
    key(Ezx::Keys::Right);
    QCOMPARE(desk.selectionHidden, 0);
    QCOMPARE(desk.selectedSlot, 1);
    key(Ezx::Keys::Select);
    QCOMPARE(launches(), QList<QUuid> { shortcut(1) });
}

void TestFocus::slideWaitsForFocus()
{
    QCOMPARE(runningTimers(), 0);
    key(Ezx::Keys::Select);
    QCOMPARE(runningTimers(), 1);

    // Another window takes the keys: the slide stops where it is and nothing keeps ticking.
    auto other = std::make_unique<QWidget>();
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other.get()));
    QTRY_COMPARE(runningTimers(), 0);
    const int stoppedAt = m_screen->findChild<ZImage *>(QStringLiteral("slotImage1"))->x();
    QTest::qWait(50);
    QCOMPARE(m_screen->findChild<ZImage *>(QStringLiteral("slotImage1"))->x(), stoppedAt);
    QCOMPARE(desk.barHidden, 1);

    // It closes: the desktop has the keys again and the slide ends.
    other.reset();
    QTRY_VERIFY(m_screen->hasFocus());
    QTRY_VERIFY(slideEnded(true));
    QCOMPARE(runningTimers(), 0);
}

DESKTOP_TEST_MAIN(TestFocus)

#include "tst_focus.moc"
