// What the clock tick paints, on the demo phone with the shipped program files: the screen
// painted bit by bit over ticks is the screen painted afresh with every cache emptied, a minute
// tick repaints only the elements that changed, and a picture changed on disk shows after a
// skin reload.

#include "desktopfixture.h"
#include "desktopstate.h"
#include "filetree.h"
#include "filewatch.h"
#include "globals.h"
#include "glyphtext.h"
#include "phoneclock.h"
#include "phoneheader.h"
#include "phonepaint.h"
#include "phonestate.h"
#include "phonestatewatcher.h"
#include "picturecache.h"
#include "screenx.h"
#include "zconfig.h"
#include "zimage.h"
#include "zlabel.h"
#include "zoptionsmenu.h"
#include "zscrollpanel.h"
#include "zsoftkey.h"

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using namespace DesktopFixture;
using TestSupport::copyTree;
using TestSupport::Links;

namespace {

const QDate April3(2024, 4, 3);

// Records, per widget, the region each paint event asked for, in the window's coordinates.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    QMap<QWidget *, QRegion> painted;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(object);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window) {
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            painted[widget] += region.translated(widget->mapTo(m_window, QPoint()));
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

class TestRepaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void bitByBitIsAfresh_data();
    void bitByBitIsAfresh();
    void minuteTickRepaintsChangesOnly_data();
    void minuteTickRepaintsChangesOnly();
    void changedPictureShowsAfterReload();
    void headerRepaintsOnlyAChangedTime_data();
    void headerRepaintsOnlyAChangedTime();
    void airplanePaintsTheSignalArea_data();
    void airplanePaintsTheSignalArea();
    void tickChangesMenuItemsOnlyWhenTheyChange_data();
    void tickChangesMenuItemsOnlyWhenTheyChange();
    void steadyTickStatsNoFile_data();
    void steadyTickStatsNoFile();
    void steadyTickOpensNoSettingsFile_data();
    void steadyTickOpensNoSettingsFile();
    void minuteTickDrawsNoGlyphTwice_data();
    void minuteTickDrawsNoGlyphTwice();

private:
    void makeScreen(const QString &layout, const QTime &at);
    void tickAt(const QTime &time);
    // What the window shows now: its backing store, as the last paints left it.
    QImage shown() const { return m_screen->screen()->grabWindow(m_screen->winId()).toImage(); }

    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

// One demo phone for the run: each screen starts from the backup configuration again.
void TestRepaint::initTestCase()
{
    QVERIFY(copyTree(QStringLiteral(SORBENIX_SOURCE_DIR "/data"), appDirectory(), Links::Skip));
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // Without the demo phone's link to the host's /proc.
    QVERIFY(
        copyTree(QStringLiteral(SORBENIX_SOURCE_DIR "/sim/root"), m_phone->path("/"), Links::Skip));
}

void TestRepaint::init()
{
    desk = DesktopState();
}

void TestRepaint::cleanup()
{
    m_screen.reset();
}

// layout: "standard-" + bar position, "analog-" + bar position (the standard layout with the
// analog clock), or "skin-" + a shipped skin.
void TestRepaint::makeScreen(const QString &layout, const QTime &at)
{
    const QString config = m_phone->path("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg");
    QVERIFY(writeFile(config, [] {
        QFile backup(appDirectory() + "ezxsorbenixbackup.cfg");
        return backup.open(QIODevice::ReadOnly) ? backup.readAll() : QByteArray();
    }()));
    const QString kind = layout.section(QLatin1Char('-'), 0, 0);
    const QString value = layout.section(QLatin1Char('-'), 1);
    if (kind == QLatin1String("skin")) {
        m_phone->config("AM", "Walltype", "Wallclock");
        m_phone->config("AM", "WallclockSelected", value);
    } else {
        m_phone->config("AM", "BarPosition", value);
        if (kind == QLatin1String("analog"))
            m_phone->config("AM", "Clock", "Analog");
    }
    QVERIFY(Ezx::PhoneClock::set(QDateTime(April3, at), Ezx::PhoneClock::Mode::Frozen));
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    // The ticks come from the test only.
    for (QTimer *timer : m_screen->findChildren<QTimer *>())
        timer->stop();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    QCoreApplication::processEvents();
}

void TestRepaint::tickAt(const QTime &time)
{
    QVERIFY(Ezx::PhoneClock::set(QDateTime(April3, time), Ezx::PhoneClock::Mode::Frozen));
    m_screen->Clocktick();
    QCoreApplication::processEvents();
}

void TestRepaint::bitByBitIsAfresh_data()
{
    QTest::addColumn<QString>("layout");
    for (const char *layout : { "standard-Up", "standard-Down", "standard-Left", "standard-Right",
             "analog-Up", "analog-Right", "skin-01", "skin-02", "skin-03" })
        QTest::newRow(layout) << QString::fromLatin1(layout);
}

// Ticks across an hour change move every hand, digit and text; what the partial repaints left
// must be what a full repaint draws with nothing kept from before.
void TestRepaint::bitByBitIsAfresh()
{
    QFETCH(QString, layout);
    makeScreen(layout, QTime(9, 58, 30));
    tickAt(QTime(9, 59, 58));
    tickAt(QTime(10, 0, 0));
    tickAt(QTime(10, 0, 0));

    // The header repaints itself at a new minute, on its own timer (stopped here).
    auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    header->repaint();
    const QImage bitByBit = shown();

    Ezx::Paint::clearTextCache();
    PictureCache::clear();
    m_screen->repaint();
    const QImage afresh = shown();
    QCOMPARE(bitByBit.size(), QSize(240, 320));
    if (bitByBit != afresh) {
        QRect differs;
        for (int y = 0; y < afresh.height(); ++y)
            for (int x = 0; x < afresh.width(); ++x)
                if (bitByBit.pixel(x, y) != afresh.pixel(x, y))
                    differs |= QRect(x, y, 1, 1);
        bitByBit.save(QDir::tempPath() + "/repaint-" + layout + "-bitbybit.png");
        afresh.save(QDir::tempPath() + "/repaint-" + layout + "-afresh.png");
        QFAIL(qPrintable(QStringLiteral("pixels differ in %1,%2 %3x%4 (pictures in %5)")
                             .arg(differs.x())
                             .arg(differs.y())
                             .arg(differs.width())
                             .arg(differs.height())
                             .arg(QDir::tempPath())));
    }
}

void TestRepaint::minuteTickRepaintsChangesOnly_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("standard-Up") << "standard-Up" << QStringList { "timeLabel" };
    QTest::newRow("standard-Left") << "standard-Left" << QStringList { "timeLabel" };
    QTest::newRow("analog-Down") << "analog-Down" << QStringList { "analogHands" };
    // Skin 01 shows the next note on every tick; 9:05 to 9:06 changes the minute's units only.
    QTest::newRow("skin-01") << "skin-01" << QStringList { "clockImage4", "notesLabel" };
    QTest::newRow("skin-02") << "skin-02" << QStringList { "clockImage2", "clockImage3" };
    QTest::newRow("skin-03") << "skin-03" << QStringList { "analogHands" };
}

// The elements whose content changed paint, their parents paint only under them, and nothing
// else paints: not the header, not the soft keys, not the background elsewhere. No picture is
// decoded.
void TestRepaint::minuteTickRepaintsChangesOnly()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, changed);
    makeScreen(layout, QTime(9, 5, 30));
    tickAt(QTime(9, 5, 35));
    const int decodes = PictureCache::decodes();

    PaintRecorder recorder(m_screen.get());
    tickAt(QTime(9, 6, 0));
    QCOMPARE(PictureCache::decodes(), decodes);

    // Where the changed elements are; an element above one of them repaints there too.
    QRegion allowed;
    for (const QString &name : changed) {
        auto *element = m_screen->findChild<QWidget *>(name);
        QVERIFY2(element, qPrintable(name));
        QVERIFY2(recorder.painted.contains(element), qPrintable(name + " did not repaint"));
        allowed += QRect(element->mapTo(m_screen.get(), QPoint()), element->size());
    }
    // Setting the phone's clock moves the header's time as well; where that repaints is
    // headerRepaintsOnlyAChangedTime's.
    auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    allowed += QRect(header->mapTo(m_screen.get(), QPoint()), header->size());
    for (auto it = recorder.painted.cbegin(); it != recorder.painted.cend(); ++it) {
        QWidget *widget = it.key();
        if (widget == header)
            continue;
        QVERIFY2(!qobject_cast<ZSoftKey *>(widget), widget->metaObject()->className());
        QVERIFY2((it.value() - allowed).isEmpty(),
            qPrintable(QStringLiteral("%1 repainted outside the changed elements")
                           .arg(widget->objectName())));
    }
}

// A digit picture replaced on disk shows once the skin is reloaded, without a restart.
void TestRepaint::changedPictureShowsAfterReload()
{
    makeScreen("skin-01", QTime(9, 7, 30));
    auto *units = m_screen->findChild<ZImage *>(QStringLiteral("clockImage4"));
    QVERIFY(units);
    const QSize size = units->pixmap().size();
    QVERIFY(!size.isEmpty());
    const QColor Magenta(255, 0, 255);
    QVERIFY(
        writeAppImage("screen/01/hour/7.png", solidImage(size.width(), size.height(), Magenta)));

    desk.clockReload = QStringLiteral("Yes");
    m_screen->Recargar();
    QCOMPARE(units->pixmap().toImage().pixelColor(size.width() / 2, size.height() / 2), Magenta);
    QFile::remove(appDirectory() + "screen/01/hour/7.png");
    QFile::copy(QStringLiteral(SORBENIX_SOURCE_DIR "/data/screen/01/hour/7.png"),
        appDirectory() + "screen/01/hour/7.png");
}

void TestRepaint::headerRepaintsOnlyAChangedTime_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<bool>("paints");
    QTest::newRow("same minute") << QTime(9, 5, 50) << false;
    QTest::newRow("next minute") << QTime(9, 6, 0) << true;
    QTest::newRow("wider time") << QTime(10, 0, 0) << true;
}

// A new time (the minute's, or the phone's clock set) paints nothing while the header's text
// stays, and a new text repaints the time's area only: not the signal bars, not the battery,
// not the rest of the line.
void TestRepaint::headerRepaintsOnlyAChangedTime()
{
    QFETCH(QTime, at);
    QFETCH(bool, paints);
    makeScreen("standard-Up", QTime(9, 5, 30));
    auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    QTRY_COMPARE(header->shownTime(), QStringLiteral("9:05am"));

    PaintRecorder recorder(m_screen.get());
    QSignalSpy told(Ezx::PhoneStateWatcher::instance(), &Ezx::PhoneStateWatcher::changed);
    QVERIFY(Ezx::PhoneClock::set(QDateTime(April3, at), Ezx::PhoneClock::Mode::Frozen));
    QTRY_VERIFY(told.count() > 0);
    QCoreApplication::processEvents();
    if (!paints) {
        QVERIFY(!recorder.painted.contains(header));
        return;
    }
    QCOMPARE(header->shownTime(), header->timeText());
    QVERIFY(recorder.painted.contains(header));
    const QRect painted = recorder.painted.value(header).boundingRect();
    const QRect line(header->mapTo(m_screen.get(), QPoint()), header->size());
    QVERIFY2(painted.width() < line.width() / 3, qPrintable(QString::number(painted.width())));
    // The time stands left of the battery, well right of the signal bars.
    QVERIFY(painted.left() > line.left() + line.width() / 2);
    QVERIFY(painted.right() < line.right() - 20);
}

void TestRepaint::airplanePaintsTheSignalArea_data()
{
    QTest::addColumn<int>("from");
    QTest::newRow("on") << 0;
    QTest::newRow("off") << 1;
}

// Airplane mode switched by another program repaints the header's signal area, and no other
// place of the desktop.
void TestRepaint::airplanePaintsTheSignalArea()
{
    QFETCH(int, from);
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, from));
    makeScreen("standard-Up", QTime(9, 5, 30));
    auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    QTRY_COMPARE(header->showsAirplane(), from != 0);

    PaintRecorder recorder(m_screen.get());
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 1 - from));
    QTRY_COMPARE(header->showsAirplane(), from == 0);
    QTRY_VERIFY(recorder.painted.contains(header));
    QCoreApplication::processEvents();
    const QRegion signal(
        Ezx::PhoneHeader::signalRect().translated(header->mapTo(m_screen.get(), QPoint())));
    QCOMPARE(recorder.painted.value(header), signal);
    // What shows through the header there is painted with it, and no more.
    for (auto it = recorder.painted.cbegin(); it != recorder.painted.cend(); ++it)
        QVERIFY2((it.value() - signal).isEmpty(), it.key()->metaObject()->className());
}

void TestRepaint::tickChangesMenuItemsOnlyWhenTheyChange_data()
{
    QTest::addColumn<bool>("switchAirplane");
    QTest::addColumn<int>("changes");
    QTest::newRow("steady") << false << 0;
    QTest::newRow("airplane switched") << true << 1;
}

// A tick where nothing but the seconds moved changes no item of the options menu; one after
// airplane mode changed changes that item once, and the next tick nothing.
void TestRepaint::tickChangesMenuItemsOnlyWhenTheyChange()
{
    QFETCH(bool, switchAirplane);
    QFETCH(int, changes);
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 0));
    makeScreen("standard-Up", QTime(9, 5, 30));
    m_screen->activateWindow();
    m_screen->setFocus();
    QTRY_VERIFY(m_screen->hasFocus());
    tickAt(QTime(9, 5, 35));
    auto *menu = m_screen->findChild<ZOptionsMenu *>();
    QVERIFY(menu);
    QVERIFY(menu->count() > 0);

    QSignalSpy changed(menu, &ZOptionsMenu::itemChanged);
    QStringList texts;
    for (int i = 0; i < menu->count(); ++i)
        texts.append(menu->text(menu->idAt(i)));
    if (switchAirplane)
        QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 1));
    tickAt(QTime(9, 5, 40));
    tickAt(QTime(9, 5, 45));
    QCOMPARE(changed.count(), changes);
    for (const QList<QVariant> &change : changed) {
        const int id = change.at(0).toInt();
        QVERIFY(menu->text(id) != texts.at(menu->indexOf(id)));
    }
    QVERIFY(Ezx::PhoneState::setNumber(Ezx::PhoneState::Airplane, 0));
}

void TestRepaint::steadyTickStatsNoFile_data()
{
    QTest::addColumn<QString>("layout");
    // Skin 02 shows the kernel's memory figure, which changes without the kernel telling: it is
    // read on every tick.
    for (const char *layout :
        { "standard-Up", "standard-Left", "analog-Down", "skin-01", "skin-03" })
        QTest::newRow(layout) << QString::fromLatin1(layout);
}

// Once a tick has read what it shows, a tick on which no file changed looks at none: every
// stat of the program's readers goes through one door, which counts them.
void TestRepaint::steadyTickStatsNoFile()
{
    QFETCH(QString, layout);
    makeScreen(layout, QTime(9, 5, 30));
    m_screen->activateWindow();
    m_screen->setFocus();
    tickAt(QTime(9, 5, 35));
    m_screen->Clocktick();
    QCoreApplication::processEvents();

    const quint64 before = Ezx::FileWatch::statsMade();
    m_screen->Clocktick();
    QCoreApplication::processEvents();
    QCOMPARE(Ezx::FileWatch::statsMade() - before, quint64(0));
}

void TestRepaint::steadyTickOpensNoSettingsFile_data()
{
    QTest::addColumn<QString>("layout");
    for (const char *layout :
        { "standard-Up", "standard-Right", "analog-Down", "skin-01", "skin-02", "skin-03" })
        QTest::newRow(layout) << QString::fromLatin1(layout);
}

// What a tick shows of the settings (the skin's clock, the wallpaper changer, the formats, the
// phone's state, the notes) is kept while their files stay the same: once the files written
// for the test are old enough to tell a later change by, a tick opens no settings file.
void TestRepaint::steadyTickOpensNoSettingsFile()
{
    QFETCH(QString, layout);
    makeScreen(layout, QTime(9, 5, 30));
    m_screen->activateWindow();
    m_screen->setFocus();
    tickAt(QTime(9, 5, 35));
    const auto opensNone = [this] {
        const quint64 before = ZConfig::opened();
        m_screen->Clocktick();
        QCoreApplication::processEvents();
        return ZConfig::opened() == before;
    };
    QTRY_VERIFY_WITH_TIMEOUT(opensNone(), 3000);
}

void TestRepaint::minuteTickDrawsNoGlyphTwice_data()
{
    QTest::addColumn<QString>("layout");
    for (const char *layout : { "standard-Up", "standard-Right", "skin-02" })
        QTest::newRow(layout) << QString::fromLatin1(layout);
}

// A time is put together from glyph pictures: once every digit has been shown, a new minute
// (its header time included) draws no glyph again.
void TestRepaint::minuteTickDrawsNoGlyphTwice()
{
    QFETCH(QString, layout);
    Ezx::Paint::GlyphText::clear();
    makeScreen(layout, QTime(9, 5, 30));
    auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    const auto tickAndHeader = [&](const QTime &time) {
        tickAt(time);
        header->repaint();
    };
    const quint64 first = Ezx::Paint::GlyphText::picturesDrawn();
    for (const QTime &shown : { QTime(10, 23), QTime(16, 56), QTime(19, 8), QTime(9, 59) })
        tickAndHeader(shown);
    QVERIFY(Ezx::Paint::GlyphText::picturesDrawn() > first);

    const quint64 before = Ezx::Paint::GlyphText::picturesDrawn();
    tickAndHeader(QTime(9, 6, 0));
    tickAndHeader(QTime(11, 47, 0));
    QCOMPARE(Ezx::Paint::GlyphText::picturesDrawn() - before, quint64(0));
}

DESKTOP_TEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
