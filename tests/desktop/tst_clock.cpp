// The clocks: time and date texts, hand angles, the skin images for a time, the notes rotation,
// and on a real desktop the image clock, the hands and a steady tick that reads no picture.

#include "clockformat.h"
#include "desktopfixture.h"
#include "desktopstate.h"
#include "globals.h"
#include "livereload.h"
#include "phoneclock.h"
#include "phoneheader.h"
#include "screenx.h"
#include "zimage.h"
#include "zlabel.h"

#include <QPainter>
#include <QTimer>

using namespace DesktopFixture;

namespace {

// This one date feeds most of the tests. Its day (3) and month (4) are single digits that differ,
// so a missing leading zero or a swapped order shows up in the text: 04/03/2024 against
// 03/04/2024. As a Wednesday it gives the weekday picture days/3.png.
const QDate April3(2024, 4, 3); // a Wednesday
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Grey(128, 128, 128);
const QColor White(255, 255, 255);

// Each skin picture has a colour of its own: the folder in red, the number in green.
QColor pictureColour(const QString &folder, int n)
{
    // The position in this list sets the red part and n sets the green part: hour/7 becomes (40,
    // 28, 200) and min/13 becomes (80, 52, 200). n * 4 has to stay within 255, so picture numbers
    // up to 63 keep a valid colour.
    const int code = QStringList { "hour", "min", "days", "day", "months" }.indexOf(folder);
    return QColor(40 + code * 40, n * 4, 200);
}

// One corner pixel is enough because the skin pictures are filled with a single colour. A slot
// without a picture gives an invalid QColor, which differs from every picture colour but equals
// another empty slot.
QColor colourOf(const ZImage *image)
{
    const QImage picture = image->pixmap().toImage();
    return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
}

// Pictures of a skin; `colour` overrides the per-picture colours. The replacements are larger:
// Qt's pixmap cache knows a file by its path, size and modification second.
void writeColouredPictures(const QString &skin, const QColor &colour = QColor())
{
    // QVERIFY returns from the function it stands in, so a failed write marks the test as failed
    // but does not stop the caller.
    QVERIFY(DesktopFixture::writeSkinPictures(skin, [&](const QString &folder, int n) {
        return colour.isValid() ? solidImage(9, 9, colour)
                                : solidImage(8, 8, pictureColour(folder, n));
    }));
}

// A hand pointing to 12: a bar whose upper half is coloured, centred on the picture.
QImage handImage(const QColor &colour)
{
    // The picture's centre is at row 20 and rows 0 to 17 are coloured. Twelve pixels from the
    // centre towards the tip (row 8) is therefore coloured, and twelve pixels the other way (row
    // 32) is transparent. hands() probes at about this distance.
    QImage hand = solidImage(6, 40, Qt::transparent);
    // The painter is a temporary that ends with this statement, so nothing is painting on the
    // image any more when it is returned.
    QPainter(&hand).fillRect(0, 0, 6, 18, colour);
    return hand;
}

// Digit mode: each digit has its own slot, and Space is the distance from the first digit of a
// pair to the second. digitMode() repeats these numbers in its expected positions, for example 24
// + 44 for the second hour digit, so change both together.
const char DigitSkin[] = "[SCREEN]\nBinary = No\nDigitalClock = Yes\nCalendar = Yes\n"
                         "ShowBase = No\n"
                         "[HOUR]\nLeft = 24\nTop = 100\nSpace = 44\n"
                         "[MIN]\nLeft = 132\nTop = 100\nSpace = 40\n"
                         "[DAYOFWEEK]\nLeft = 30\nTop = 172\n"
                         "[DATE]\nLeft = 100\nTop = 172\nSpace = 16\n"
                         "[MONTH]\nLeft = 150\nTop = 180\n";

// Value mode: one picture stands for a whole value, such as 13 for the hour. Secs gives the third
// slot to the seconds, and valueMode() expects the Interval of 1000 to come back as the clock's
// interval.
const char ValueSkin[] = "[SCREEN]\nBinary = Yes\nInterval = 1000\nSecs = Yes\nShowBase = No\n"
                         "[HOUR]\nLeft = 6\nTop = 96\n"
                         "[MIN]\nLeft = 84\nTop = 96\n"
                         "[SEC]\nLeft = 162\nTop = 90\n";

// Only the face is named here; the hand pictures are found by their file names in the skin's
// directory. hands() works out the centre of the face from Left and Top and from the 100 x 100
// size of the picture it writes.
const char AnalogSkin[] = "[SCREEN]\nAnalog = Yes\nDigitalClock = No\nCalendar = No\n"
                          "ShowBase = No\n"
                          "[ANALOG]\nImage = face.png\nLeft = 70\nTop = 50\n";

} // namespace

// The tests come in two groups. The first calls the ClockFormat functions directly with fixed
// times and needs no desktop. The second writes pictures and settings, sets the phone's clock,
// builds a ScreenX and looks at its labels and images. A frozen clock makes the result depend on
// the given time alone, and such tests move time on by setting the clock again and calling
// Clocktick() or ShowClock() themselves. The order matters: files and clock first, then the
// screen, because building it already performs a tick.
class TestClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void timeText_data();
    void timeText();
    void dateText_data();
    void dateText();
    void handAngles_data();
    void handAngles();
    void clockImages();
    void msToNextTick_data();
    void msToNextTick();
    void nextNote();

    void labels_data();
    void labels();
    void notesRotate();
    void notesCleared_data();
    void notesCleared();
    void digitMode();
    void valueMode();
    void missingPictureEmptiesItsSlot_data();
    void missingPictureEmptiesItsSlot();
    void steadyTick_data();
    void steadyTick();
    void hands();
    void headerAgrees_data();
    void headerAgrees();
    void headerFollowsAClockSet_data();
    void headerFollowsAClockSet();
    void changesWithinASecond_data();
    void changesWithinASecond();

private:
    // The desktop on the skin `skin` (kind "Wallclock"), its clock frozen at `at`.
    void makeScreen(const QString &skin, const QByteArray &settings, const QDateTime &at);
    // Finds a part of the desktop by type and object name. A missing one ends the whole test
    // program through qFatal(), so callers can use the result without checking it.
    template<typename T> T *element(const char *name) const
    {
        T *found = m_screen->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no element %s", name);
        return found;
    }
    // Turns a position from a skin's settings into the pos() expected of the image: the height of
    // the header is taken off Top. It asks m_screen for that height, so the screen has to be built
    // first.
    QPoint skinPos(int left, int top) const
    {
        return QPoint(left, top - m_screen->headerSize().height());
    }

    // Declared before m_screen, so it would also be destroyed after it. cleanup() keeps the same
    // order by hand.
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<ScreenX> m_screen;
};

// Runs before every test function and every data row, so each row starts with a new phone and a
// screen that is not built yet.
void TestClock::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // Several tests use the same skin names (t1, t2, t3) with different files. Without this, a
    // picture or hand left by one row could be found by the next.
    QDir(appDirectory() + "screen").removeRecursively();
    QFile::remove(appDirectory() + "hhand.png");
    QFile::remove(appDirectory() + "mhand.png");
    // The desktop's state is a global that outlives the screen. Without the reset, values such as
    // the note index or the clock interval would carry over into the next row.
    desk = DesktopState();
}

// The screen goes first, while the phone it was built on still exists.
void TestClock::cleanup()
{
    m_screen.reset();
    m_phone.reset();
}

void TestClock::makeScreen(const QString &skin, const QByteArray &settings, const QDateTime &at)
{
    // The clock has to be set before the screen is built, since the constructor already shows the
    // time.
    QVERIFY(Ezx::PhoneClock::set(at, Ezx::PhoneClock::Mode::Frozen));
    // An empty skin name leaves the configuration alone and ignores `settings`. The tests of the
    // text labels use it that way.
    if (!skin.isEmpty()) {
        QVERIFY(writeAppFile(QStringLiteral("screen/%1/settings.cfg").arg(skin), settings));
        m_phone->config("AM", "Walltype", "Wallclock");
        m_phone->config("AM", "WallclockSelected", skin);
    }
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
}

void TestClock::timeText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    // Hour 0 is written as 12, and the hour gets no leading zero while the minute keeps two
    // digits: 00:07 becomes 12:07am and 13:05 becomes 1:05pm.
    QTest::newRow("12h just after midnight") << QTime(0, 7) << 0 << "12:07am";
    QTest::newRow("12h noon") << QTime(12, 30) << 0 << "12:30pm";
    QTest::newRow("12h afternoon") << QTime(13, 5) << 0 << "1:05pm";
    QTest::newRow("12h before noon") << QTime(11, 59) << 0 << "11:59am";
    QTest::newRow("12h late evening") << QTime(23, 10) << 0 << "11:10pm";
    // Seconds are cut off, not rounded: 9:05:59 stays 09:05.
    QTest::newRow("24h drops the seconds") << QTime(9, 5, 59) << 1 << "09:05";
    QTest::newRow("24h midnight") << QTime(0, 0) << 1 << "00:00";
    QTest::newRow("any other format is 24h") << QTime(23, 59) << -3 << "23:59";
}

void TestClock::timeText()
{
    QFETCH(QTime, time);
    QFETCH(int, format);
    QFETCH(QString, text);
    QCOMPARE(ClockFormat::timeText(time, format), text);
}

void TestClock::dateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("month/day/year") << April3 << 0 << "04/03/2024";
    QTest::newRow("year/month/day") << April3 << 1 << "2024/04/03";
    QTest::newRow("day/month/year") << April3 << 2 << "03/04/2024";
    // Unlike the time, a date has no fallback: a format outside 0 to 2 gives an empty text.
    QTest::newRow("format 3 is empty") << April3 << 3 << "";
    QTest::newRow("negative format is empty") << April3 << -1 << "";
    QTest::newRow("two-digit day and month") << QDate(2024, 12, 25) << 0 << "12/25/2024";
    QTest::newRow("day 9 and 10") << QDate(2024, 10, 9) << 2 << "09/10/2024";
}

void TestClock::dateText()
{
    QFETCH(QDate, date);
    QFETCH(int, format);
    QFETCH(QString, text);
    QCOMPARE(ClockFormat::dateText(date, format), text);
}

void TestClock::handAngles_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    // The hour hand moves 30 degrees an hour and half a degree a minute, the minute hand 6 degrees
    // a minute: 9 * 30 + 15 = 285 and 30 * 6 = 180.
    QTest::newRow("09:30") << QTime(9, 30) << 285 << 180;
    QTest::newRow("21:30 like 09:30") << QTime(21, 30) << 285 << 180;
    // Angles are whole degrees, so half of 59 minutes counts as 29.
    QTest::newRow("00:59") << QTime(0, 59) << 29 << 354;
    // Twelve o'clock is not reduced to 0: 12 * 30 + 5 = 365. That is the same direction as 5
    // degrees, but the comparison is with the exact number.
    QTest::newRow("12:10 past a full turn") << QTime(12, 10) << 365 << 60;
    QTest::newRow("odd minute rounds down") << QTime(3, 1) << 90 << 6;
}

void TestClock::handAngles()
{
    QFETCH(QTime, time);
    QFETCH(int, hour);
    QFETCH(int, minute);
    const ClockFormat::HandAngles angles = ClockFormat::handAngles(time);
    QCOMPARE(angles.hour, hour);
    QCOMPARE(angles.minute, minute);
}

void TestClock::clockImages()
{
    // 07:05 is split into four digits, and the minute digits also come from the "hour" folder. The
    // calendar slots are the weekday, the two digits of the day and the month.
    const ClockFormat::ClockImages digits
        = ClockFormat::digitModeImages(QDateTime(April3, QTime(7, 5)));
    QCOMPARE(QStringList(std::begin(digits.clock), std::end(digits.clock)),
        QStringList({ "hour/0.png", "hour/7.png", "hour/0.png", "hour/5.png" }));
    QCOMPARE(QStringList(std::begin(digits.calendar), std::end(digits.calendar)),
        QStringList({ "days/3.png", "day/0.png", "day/3.png", "months/4.png" }));

    // The seconds use the "min" pictures, so minute 7 and second 13 tell the two slots apart. The
    // fourth name stays empty because three values fill three slots.
    const ClockFormat::ClockImages values = ClockFormat::valueModeImages(QTime(13, 7, 13));
    QCOMPARE(QStringList(std::begin(values.clock), std::end(values.clock)),
        QStringList({ "hour/13.png", "min/7.png", "min/13.png", "" }));
}

void TestClock::nextNote()
{
    const QList<bool> flags = { true, false, true };
    // Notes are numbered from 1 and the list from 0. A number past the end counts as flagged, so a
    // search that ran out of range would return it and fail the comparison.
    const auto flagged = [&](int n) { return flags.value(n - 1, true); };
    // The search starts after the current note: from 1 it skips the unflagged 2 and finds 3. From
    // 3 it wraps round to 1.
    QCOMPARE(ClockFormat::nextNote(1, 3, flagged), 3);
    QCOMPARE(ClockFormat::nextNote(3, 3, flagged), 1);
    QCOMPARE(ClockFormat::nextNote(0, 3, flagged), 1);
    QCOMPARE(ClockFormat::nextNote(7, 3, flagged), 1); // the list shrank
    // 0 means that there is no note to show. The search has to stop after one round, or it would
    // never return when nothing is flagged.
    QCOMPARE(ClockFormat::nextNote(1, 3, [](int) { return false; }), 0);
    QCOMPARE(ClockFormat::nextNote(1, 0, flagged), 0);
}

void TestClock::labels_data()
{
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    // With no settings file both formats behave as 0: a 12-hour time and the month first.
    QTest::newRow("defaults") << QByteArray() << "9:05am"
                              << "04/03/2024";
    QTest::newRow("24h, day first")
        << QByteArray("[SYS_SYSTEM_SET]\nTimeFormat = 1\nDateFormat = 2\n") << "09:05"
        << "03/04/2024";
    QTest::newRow("date format 3") << QByteArray("[SYS_SYSTEM_SET]\nDateFormat = 3\n") << "9:05am"
                                   << "";
}

void TestClock::labels()
{
    QFETCH(QByteArray, system);
    QFETCH(QString, time);
    QFETCH(QString, date);
    // Written before the screen is built, so that the first text already uses these formats.
    if (!system.isEmpty())
        QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_system.cfg", system));
    makeScreen(QString(), {}, QDateTime(April3, QTime(9, 5, 59)));
    QCOMPARE(element<ZLabel>("timeLabel")->text(), time);
    QCOMPARE(element<ZLabel>("dateLabel")->text(), date);
}

void TestClock::notesRotate()
{
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_notepad.cfg",
        "[NOTES]\nCount = 3\nNote1flag = Yes\nNote1text = first\nNote2flag = No\n"
        "Note2text = second\nNote3flag = Yes\nNote3text = third\n"));
    // The rotation is switched on in the configuration before the build, because the build's own
    // tick already shows the first note.
    m_phone->config("AM", "Notes", "Yes");
    makeScreen(QString(), {}, QDateTime(April3, QTime(9, 5)));
    auto *notes = element<ZLabel>("notesLabel");
    QCOMPARE(notes->text(), QStringLiteral("first")); // the build's tick
    QCOMPARE(desk.noteIndex, 1);
    // Each call moves on by one flagged note: from 1 past the unflagged 2 to 3, and the next call
    // wraps round to 1.
    m_screen->ShowClock();
    QCOMPARE(notes->text(), QStringLiteral("third"));
    m_screen->ShowClock();
    QCOMPARE(notes->text(), QStringLiteral("first"));
}

void TestClock::notesCleared_data()
{
    QTest::addColumn<QByteArray>("notepad");
    QTest::addColumn<QString>("text");
    // A missing notepad and a count of 0 leave the label as it is, while a negative count or a
    // list without a flagged note empties it. The last row also checks that a lower-case "no" is
    // read as not flagged.
    QTest::newRow("no notepad keeps the text") << QByteArray() << "before";
    QTest::newRow("count 0 keeps the text") << QByteArray("[NOTES]\nCount = 0\n") << "before";
    QTest::newRow("negative count") << QByteArray("[NOTES]\nCount = -2\n") << "";
    QTest::newRow("no flagged note")
        << QByteArray("[NOTES]\nCount = 2\nNote1flag = No\nNote1text = a\nNote2flag = no\n") << "";
}

void TestClock::notesCleared()
{
    QFETCH(QByteArray, notepad);
    QFETCH(QString, text);
    m_phone->config("AM", "Notes", "Yes");
    makeScreen(QString(), {}, QDateTime(April3, QTime(9, 5)));
    auto *notes = element<ZLabel>("notesLabel");
    // Set after the build, and the notepad is written later still, so only the ShowClock() call
    // below can change this text.
    notes->setText(QStringLiteral("before"));
    if (!notepad.isEmpty())
        QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_notepad.cfg", notepad));
    m_screen->ShowClock();
    QCOMPARE(notes->text(), text);
}

void TestClock::digitMode()
{
    writeColouredPictures("t1");
    makeScreen("t1", DigitSkin, QDateTime(April3, QTime(7, 5, 30)));

    // 07:05 on Wednesday 3 April, slot by slot. Two clock slots show the same picture, hour/0, so
    // colour alone could not tell them apart; the position does.
    const struct
    {
        const char *image;
        const char *folder;
        int n;
        QPoint at;
    } expected[] = {
        { "clockImage1", "hour", 0, skinPos(24, 100) },
        { "clockImage2", "hour", 7, skinPos(24 + 44, 100) },
        { "clockImage3", "hour", 0, skinPos(132, 100) },
        { "clockImage4", "hour", 5, skinPos(132 + 40, 100) },
        { "calendarImage1", "days", 3, skinPos(30, 172) },
        { "calendarImage2", "day", 0, skinPos(100, 172) },
        { "calendarImage3", "day", 3, skinPos(100 + 16, 172) },
        { "calendarImage4", "months", 4, skinPos(150, 180) },
    };
    for (const auto &e : expected) {
        const ZImage *image = element<ZImage>(e.image);
        QCOMPARE(colourOf(image), pictureColour(QLatin1String(e.folder), e.n));
        QCOMPARE(image->pos(), e.at);
    }
    QCOMPARE(desk.clockReload, QStringLiteral("No"));
}

void TestClock::valueMode()
{
    writeColouredPictures("t2");
    makeScreen("t2", ValueSkin, QDateTime(April3, QTime(13, 7, 13)));

    QCOMPARE(colourOf(element<ZImage>("clockImage1")), pictureColour("hour", 13));
    QCOMPARE(colourOf(element<ZImage>("clockImage2")), pictureColour("min", 7));
    // The seconds have no folder of their own: second 13 shows min/13.
    QCOMPARE(colourOf(element<ZImage>("clockImage3")), pictureColour("min", 13));
    QCOMPARE(element<ZImage>("clockImage1")->pos(), skinPos(6, 96));
    QCOMPARE(element<ZImage>("clockImage2")->pos(), skinPos(84, 96));
    QCOMPARE(element<ZImage>("clockImage3")->pos(), skinPos(162, 90));
    // Slots that this skin does not use are expected at one fixed parking position.
    for (const char *parked : { "clockImage4", "calendarImage1", "calendarImage4" })
        QCOMPARE(element<ZImage>(parked)->pos(), QPoint(321, 321));

    QCOMPARE(desk.clockInterval, 1000);
    bool ticksEverySecond = false;
    // The screen may have other timers, so one active timer with the skin's interval is enough.
    for (const QTimer *timer : m_screen->findChildren<QTimer *>())
        ticksEverySecond |= timer->isActive() && timer->interval() == 1000;
    QVERIFY(ticksEverySecond);
}

void TestClock::missingPictureEmptiesItsSlot_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QDateTime>("before");
    QTest::addColumn<QDateTime>("after");
    QTest::addColumn<QString>("image");
    // In each row only the picture for the later time is missing. The slot is filled at first, and
    // the change to 3 o'clock, to hour 13 or to May then asks for the deleted file.
    QTest::newRow("digit mode, hour digit 3")
        << QByteArray(DigitSkin) << "hour/3.png" << QDateTime(April3, QTime(2, 59))
        << QDateTime(April3, QTime(3, 0)) << "clockImage2";
    QTest::newRow("value mode, hour 13")
        << QByteArray(ValueSkin) << "hour/13.png" << QDateTime(April3, QTime(12, 59, 59))
        << QDateTime(April3, QTime(13, 0, 0)) << "clockImage1";
    QTest::newRow("calendar, month 5")
        << QByteArray(DigitSkin) << "months/5.png" << QDateTime(QDate(2024, 4, 30), QTime(23, 59))
        << QDateTime(QDate(2024, 5, 1), QTime(0, 0)) << "calendarImage4";
}

// The slot whose picture cannot be read shows nothing, never the value before it.
void TestClock::missingPictureEmptiesItsSlot()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, missing);
    QFETCH(QDateTime, before);
    QFETCH(QDateTime, after);
    QFETCH(QString, image);
    writeSkinPictures("t3");
    QVERIFY(QFile::remove(appDirectory() + "screen/t3/" + missing));
    // The skin check names it, once for the load.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("lacks %1").arg(missing.section(QLatin1Char('/'), 1))));
    // The expected message is registered above because the skin is checked during this build.
    // QtTest also fails the test if the message never comes.
    makeScreen("t3", settings, before);
    const ZImage *slot = element<ZImage>(qPrintable(image));
    // Shows that the slot had a picture before the tick; otherwise the empty slot below would
    // prove nothing.
    QVERIFY(!slot->pixmap().isNull());

    QVERIFY(Ezx::PhoneClock::set(after, Ezx::PhoneClock::Mode::Frozen));
    m_screen->Clocktick();
    QVERIFY(slot->pixmap().isNull());
    // The slot shrinks to nothing as well, so no blank area stays behind.
    QCOMPARE(slot->size(), QSize(0, 0));
}

void TestClock::steadyTick_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("later");
    QTest::addColumn<QStringList>("changed");
    // Only the last digit differs between 07:05 and 07:06, yet both minute slots are expected to
    // change: the two digits of a pair are read again together.
    QTest::newRow("digit mode, next minute")
        << QByteArray(DigitSkin) << QDateTime(April3, QTime(7, 5)) << QDateTime(April3, QTime(7, 6))
        << QStringList { "clockImage3", "clockImage4" };
    QTest::newRow("value mode, next second")
        << QByteArray(ValueSkin) << QDateTime(April3, QTime(13, 7, 13))
        << QDateTime(April3, QTime(13, 7, 14)) << QStringList { "clockImage3" };
}

// Pictures replaced on disk after the first tick show only where the time moved on: a tick
// with nothing changed reads no picture, and the background stays the one composed.
void TestClock::steadyTick()
{
    QFETCH(QByteArray, settings);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, later);
    QFETCH(QStringList, changed);
    writeColouredPictures("t1");
    makeScreen("t1", settings, start);
    // The pictures are rewritten below: the live reload would read them all again, on a busy
    // machine before the second tick. The tick alone is what this test is about.
    LiveReload *reload = m_screen->findChild<LiveReload *>();
    QVERIFY(reload);
    // Keeps the reload object from telling the screen about the rewritten files; its signals stay
    // blocked until the screen is destroyed.
    reload->blockSignals(true);

    const char *names[] = { "clockImage1", "clockImage2", "clockImage3", "clockImage4",
        "calendarImage1", "calendarImage2", "calendarImage3", "calendarImage4" };
    QMap<QString, QColor> before;
    for (const char *name : names)
        before.insert(QLatin1String(name), colourOf(element<ZImage>(name)));
    // The cache key of a pixmap changes when its content is replaced or painted on, so an equal
    // key later means the background was not composed again.
    const qint64 background = m_screen->getScreenFSBA().cacheKey();
    writeColouredPictures("t1", White);

    // The clock is still frozen at `start`, so no slot may pick up the white pictures now on disk.
    m_screen->Clocktick();
    for (const char *name : names)
        QCOMPARE(colourOf(element<ZImage>(name)), before.value(QLatin1String(name)));
    QCOMPARE(m_screen->getScreenFSBA().cacheKey(), background);

    QVERIFY(Ezx::PhoneClock::set(later, Ezx::PhoneClock::Mode::Frozen));
    m_screen->Clocktick();
    // White shows that a slot was read from disk again, and the old colour that it was left alone.
    // Every slot is compared, so one read too many fails as well as one too few.
    for (const char *name : names) {
        const QColor shown = colourOf(element<ZImage>(name));
        QCOMPARE(shown,
            changed.contains(QLatin1String(name)) ? White : before.value(QLatin1String(name)));
    }
    QCOMPARE(m_screen->getScreenFSBA().cacheKey(), background);
}

void TestClock::hands()
{
    QVERIFY(writeAppImage("screen/t3/face.png", solidImage(100, 100, Grey)));
    QVERIFY(writeAppImage("screen/t3/hhand.png", handImage(Red)));
    QVERIFY(writeAppImage("screen/t3/mhand.png", handImage(Blue)));
    makeScreen("t3", AnalogSkin, QDateTime(April3, QTime(15, 0)));
    // The centre of the face in the grabbed picture: Left and Top plus half of the 100 x 100 face.
    // The grab includes the header, so its height is added.
    const QPoint centre(70 + 50, m_screen->headerSize().height() + 50 + 50);
    // The hands turn over the composed background, which keeps the face alone.
    const auto colourAt = [&](int dx, int dy) {
        // Renders the whole window each time, so the hands are seen as drawn over the background
        // and not only in the stored pixmap.
        return m_screen->grab().toImage().pixelColor(centre + QPoint(dx, dy));
    };

    // 3 o'clock: the hour hand to the right, the minute hand up, nothing to the left.
    QCOMPARE(colourAt(12, 0), Red);
    QCOMPARE(colourAt(0, -12), Blue);
    QCOMPARE(colourAt(-12, 0), Grey);
    QCOMPARE(colourAt(0, 12), Grey);

    // With the time unchanged, a tick must leave the composed background as it is.
    const qint64 shown = m_screen->getScreenFSBA().cacheKey();
    m_screen->Clocktick();
    QCOMPARE(m_screen->getScreenFSBA().cacheKey(), shown);

    // Half past: the minute hand down, drawn on the composed face without the old hands.
    QVERIFY(Ezx::PhoneClock::set(QDateTime(April3, QTime(15, 30)), Ezx::PhoneClock::Mode::Frozen));
    m_screen->Clocktick();
    QCOMPARE(colourAt(0, 12), Blue);
    // Grey where the blue hand was shows that the old hand is gone and not merely painted over by
    // the new one.
    QCOMPARE(colourAt(0, -12), Grey);
    // At 15:30 the hour hand stands at 3 * 30 + 15 = 105 degrees, 15 degrees below the horizontal.
    // Twelve pixels to the right, that is about 3 pixels down.
    QCOMPARE(colourAt(12, 3), Red); // 105 degrees
}

void TestClock::msToNextTick_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("ms");
    // On a step the answer is the whole interval and never 0, so a timer started with it cannot
    // fire again at once.
    QTest::newRow("on the minute") << QTime(9, 30) << 5000 << 5000;
    // Steps are counted from the full minute: 2300 ms after it, 5000 - 2300 = 2700 ms remain.
    QTest::newRow("between steps") << QTime(9, 30, 2, 300) << 5000 << 2700;
    QTest::newRow("half a second before the minute") << QTime(23, 41, 59, 500) << 5000 << 500;
    QTest::newRow("every second") << QTime(13, 7, 13, 250) << 1000 << 750;
    // Steps of 7 seconds fall on 56 and 63, but the minute changes at 60. The wait is cut to 3
    // seconds so that the new minute shows on time.
    QTest::newRow("the minute comes before the step") << QTime(9, 30, 57) << 7000 << 3000;
    QTest::newRow("on a step") << QTime(9, 30, 14) << 7000 << 7000;
    // An interval longer than a minute is not cut at the next minute: from 9:30:30 it is 90
    // seconds to 9:32:00.
    QTest::newRow("two minutes") << QTime(9, 30, 30) << 120000 << 90000;
    // Without an interval the next full minute is the target.
    QTest::newRow("no interval") << QTime(9, 30, 30) << 0 << 30000;
}

void TestClock::msToNextTick()
{
    QFETCH(QTime, time);
    QFETCH(int, interval);
    QFETCH(int, ms);
    QCOMPARE(ClockFormat::msToNextTick(time, interval), ms);
}

void TestClock::headerAgrees_data()
{
    QTest::addColumn<int>("timeFormat");
    QTest::addColumn<QString>("text");
    QTest::newRow("12-hour") << 0 << "11:42pm";
    QTest::newRow("24-hour") << 1 << "23:42";
}

void TestClock::headerAgrees()
{
    QFETCH(int, timeFormat);
    QFETCH(QString, text);
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_system.cfg",
        QStringLiteral("[SYS_SYSTEM_SET]\nTimeFormat = %1\n").arg(timeFormat).toUtf8()));
    // The header and the desktop's label each produce their own text, so both are compared with
    // the same expected one.
    makeScreen(QString(), {}, QDateTime(April3, QTime(23, 42, 30)));
    const auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    QCOMPARE(element<ZLabel>("timeLabel")->text(), text);
    QCOMPARE(header->timeText(), text);
}

void TestClock::headerFollowsAClockSet_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("frozen again") << int(Ezx::PhoneClock::Mode::Frozen) << "10:05am";
    QTest::newRow("running") << int(Ezx::PhoneClock::Mode::Running) << "10:05am";
    // The real time cannot be known in advance, so an empty text tells the test to ask the header
    // for it.
    QTest::newRow("the PC's clock") << int(Ezx::PhoneClock::Mode::Real) << QString();
}

void TestClock::headerFollowsAClockSet()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    // Frozen at the start of a minute: the header would look again only a minute later.
    makeScreen(QString(), {}, QDateTime(April3, QTime(23, 42, 0)));
    const auto *header = m_screen->findChild<Ezx::PhoneHeader *>();
    QVERIFY(header);
    // Waits until the header has shown the old time, so the later change must come from setting
    // the clock.
    QTRY_COMPARE(header->shownTime(), QStringLiteral("11:42pm"));
    QVERIFY(Ezx::PhoneClock::set(QDateTime(April3, QTime(10, 5, 10)), Ezx::PhoneClock::Mode(mode)));
    // timeText() gives the text for the current time, while shownTime() is what the header has on
    // display. The test waits for the second to catch up with the first.
    if (text.isEmpty())
        text = header->timeText();
    // Two seconds is far less than the minute after which the header would look by itself, so
    // passing means it reacted to the new clock. Ten seconds past 10:05 also leaves a running
    // clock 50 seconds before its text changes.
    QTRY_COMPARE_WITH_TIMEOUT(header->shownTime(), text, 2000);
}

void TestClock::changesWithinASecond_data()
{
    QTest::addColumn<bool>("seconds");
    QTest::newRow("the minute of the text clock") << false;
    QTest::newRow("the second of a value skin") << true;
}

void TestClock::changesWithinASecond()
{
    QFETCH(bool, seconds);
    // Running from just before the change, on an interval that is not the time to it.
    const QTime start = seconds ? QTime(13, 7, 13) : QTime(23, 41, 59);
    // The change is one second after the start: 23:42:00 for the text clock, 13:07:14 for the skin
    // with seconds.
    const QTime change = start.addSecs(1);
    if (seconds) {
        writeColouredPictures("t2");
        QVERIFY(writeAppFile(QStringLiteral("screen/t2/settings.cfg"), ValueSkin));
        m_phone->config("AM", "Walltype", "Wallclock");
        m_phone->config("AM", "WallclockSelected", "t2");
    }
    // makeScreen() would freeze the clock, so the skin is set up by hand here and the screen built
    // directly on a running clock.
    QVERIFY(Ezx::PhoneClock::set(QDateTime(April3, start), Ezx::PhoneClock::Mode::Running));
    m_screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);

    // First waits for the phone's clock to reach the change. The limit of 1000 ms below then
    // measures only how late the display may be.
    QTRY_VERIFY_WITH_TIMEOUT(Ezx::PhoneClock::now().time() >= change, 3000);
    if (seconds)
        QTRY_COMPARE_WITH_TIMEOUT(
            colourOf(element<ZImage>("clockImage3")), pictureColour("min", 14), 1000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(element<ZLabel>("timeLabel")->text(), "11:42pm", 1000);
}

DESKTOP_TEST_MAIN(TestClock)
#include "tst_clock.moc"
