// The clock tick, the text and analog clocks, the image clock and calendar, and the notes.

#include "analoghands.h"
#include "clockformat.h"
#include "configfiles.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "filestamp.h"
#include "globals.h"
#include "lookup.h"
#include "pendingevents.h"
#include "phoneclock.h"
#include "picturecache.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "settingkeys.h"
#include "setuptheme.h"
#include "skinfolder.h"
#include "skinreader.h"
#include "wallclocksettings.h"
#include "walltype.h"
#include "zconfig.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscrollpanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace {

// The texts change with the minute, the day or the format only; most ticks reuse the last one.
QString shownTimeText(const QTime &time, int format)
{
    thread_local std::pair<int, int> last { -1, 0 };
    thread_local QString text;
    const std::pair<int, int> now { time.hour() * 60 + time.minute(), format };
    if (now != last) {
        last = now;
        text = ClockFormat::timeText(time, format);
    }
    return text;
}

QString shownDateText(const QDate &date, int format)
{
    thread_local std::pair<qint64, int> last { -1, 0 };
    thread_local QString text;
    const std::pair<qint64, int> now { date.toJulianDay(), format };
    if (now != last) {
        last = now;
        text = ClockFormat::dateText(date, format);
    }
    return text;
}

const QString Am = QStringLiteral("AM");
const QString Yes = QStringLiteral("Yes");
const QString No = QStringLiteral("No");
constexpr int DigitModeIntervalMs = 5000;
// Ticks stand this far after the boundary they are aimed at, so none reads the time before it.
constexpr int TickLateMs = 20;
constexpr int TickToleranceMs = 50;

QString phoneFile(const char *path)
{
    return Ezx::devicePath(QLatin1String(path));
}

struct ClockFormats
{
    int time = 0;
    int date = 0;
};

// The system settings' time and date formats, read again only when that file changed.
ClockFormats clockFormats()
{
    thread_local QString keptPath;
    thread_local Ezx::FileStamp keptStamp;
    thread_local ClockFormats kept;
    const QString path = phoneFile(Files::System);
    const Ezx::FileStamp stamp = Ezx::FileStamp::of(path);
    if (stamp.exists && path == keptPath && stamp == keptStamp)
        return kept;
    const ZConfig system(path);
    const QString group = QStringLiteral("SYS_SYSTEM_SET");
    kept = { system.readNumEntry(group, QStringLiteral("TimeFormat"), 0),
        system.readNumEntry(group, QStringLiteral("DateFormat"), 0) };
    keptPath = path;
    keptStamp = stamp.settled() ? stamp : Ezx::FileStamp();
    return kept;
}

// The notes as last opened, kept while the file stays the same version: every tick shows the
// next note of an unchanged file.
const ZConfig &notesFile()
{
    thread_local std::unique_ptr<ZConfig> kept;
    thread_local Ezx::FileStamp keptStamp;
    const QString path = phoneFile(Files::Notepad);
    const Ezx::FileStamp stamp = Ezx::FileStamp::of(path);
    if (!kept || !stamp.exists || stamp != keptStamp || kept->path() != path) {
        kept = std::make_unique<ZConfig>(path);
        keptStamp = stamp.settled() ? stamp : Ezx::FileStamp();
    }
    return *kept;
}

// A picture that cannot be read empties its slot: the previous digit would show a wrong time.
void showImage(ZImage *image, const QString &hostPath)
{
    image->setPixmap(PictureCache::picture(hostPath));
}

// The second of the phone's clock that the clock last showed.
thread_local qint64 shownSecond = -1;

// The kernel's figures change without telling: a tick reads them once a second of the phone's
// clock, and a clock that stands still once a second of real time. A tick again within that
// second (a key, the tick's alignment) shows what was read.
bool systemFiguresDue()
{
    thread_local qint64 readSecond = -1;
    thread_local QElapsedTimer sinceRead;
    constexpr qint64 StillClockMs = 900;
    if (shownSecond == readSecond && sinceRead.isValid()
        && (Ezx::PhoneClock::mode() != Ezx::PhoneClock::Mode::Frozen
            || sinceRead.elapsed() < StillClockMs))
        return false;
    readSecond = shownSecond;
    sinceRead.start();
    return true;
}

} // namespace

void ScreenX::Clocktick()
{
    if (desk.musicMode == 1)
        getTrackInfo();
    if (desk.albumArtEnabled == 1)
        getAlbumArt();

    ShowClock();
    Ezx::runPendingEvents();
    // The system figures repaint in a pass of their own: with the clock's digits in the same
    // pass the background under both is tall enough that the raster engine wakes its thread
    // pool to fill it, every second.
    if (desk.sysInfoEnabled == Yes && systemFiguresDue())
        SystemInfo();

    if (hasFocus())
        keypadLockStep();

    alignClockTick();
}

void ScreenX::alignClockTick()
{
    // A stopped timer (a dark screen) stays stopped; a frozen clock has no minute to meet.
    if (!clockTimer->isActive() || Ezx::PhoneClock::mode() == Ezx::PhoneClock::Mode::Frozen)
        return;
    if (!clockAligner) {
        // One tick on the boundary, then the timer's own interval from there.
        clockAligner = new QTimer(this);
        clockAligner->setSingleShot(true);
        clockAligner->setTimerType(Qt::PreciseTimer);
        connect(clockAligner, &QTimer::timeout, this, [this] {
            if (!clockTimer->isActive())
                return;
            clockTimer->start();
            Clocktick();
        });
    }
    const int wanted
        = ClockFormat::msToNextTick(Ezx::PhoneClock::now().time(), clockTimer->interval())
        + TickLateMs;
    if (clockAligner->isActive() || qAbs(clockTimer->remainingTime() - wanted) <= TickToleranceMs)
        return;
    clockAligner->start(wanted);
}

void ScreenX::showClockSoon()
{
    if (clockShowPosted)
        return;
    clockShowPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            clockShowPosted = false;
            if (desk.sysInfoEnabled == QLatin1String("Yes"))
                SystemInfo();
            ShowClock();
        },
        Qt::QueuedConnection);
}

void ScreenX::ShowClock()
{
    // Looked up once a tick: the menu and the labels compare with the same answer.
    const QString theme = Lookup::currentTheme();
    if (theme != desk.knownTheme)
        RecargarMenu();
    if (theme != styledTheme)
        restyleForTheme();
    // Compared with the wallpaper the picture was made of, not with themeWallpaper: every
    // layout reads that again (LeerDatos()), so after a theme change it already holds the new
    // value while the old picture is still shown.
    if (!composedThemeWallpaper.isNull()
        && SETUP_THEME::getThemeValue(SETUP_THEME::Wallpaper) != composedThemeWallpaper)
        Recargar();

    if (desk.showAnalog == 1)
        AnalogClock();

    const QDateTime now = Ezx::PhoneClock::now();
    shownSecond = now.date().toJulianDay() * 86400 + now.time().msecsSinceStartOfDay() / 1000;
    const ClockFormats formats = clockFormats();
    timeLabel->setText(shownTimeText(now.time(), formats.time));
    dateLabel->setText(shownDateText(now.date(), formats.date));

    if (desk.notesEnabled == Yes) {
        const ZConfig &notes = notesFile();
        const QString group = QStringLiteral("NOTES");
        const int count
            = notes.readNumEntry(group, QStringLiteral("Count"), 0, Ezx::Numbers::Count);
        if (count < 0) {
            notesLabel->setText(QString());
        } else if (count > 0) {
            const int next = ClockFormat::nextNote(desk.noteIndex, count, [&](int n) {
                return notes.readEntry(group, QStringLiteral("Note%1flag").arg(n), Yes) == Yes;
            });
            if (next == 0) {
                notesLabel->setText(QString());
            } else {
                desk.noteIndex = next;
                notesLabel->setText(
                    notes.readEntry(group, QStringLiteral("Note%1text").arg(next), QString()));
            }
        }
    }

    wallpaperIntervalCheck();

    CheckAvion();
    CheckBT();
}

void ScreenX::AnalogClock()
{
    const WallClockSettings &settings = WallClockSettings::current(appDir);
    const Settings::Walltype kind = settings.walltype;
    desk.selectedSkin = settings.selectedSkin;

    const QString handDir
        = kind == Settings::Walltype::Wallclock ? Skins::folder(appDir, desk.selectedSkin) : appDir;
    // Hands that cannot be read are drawn as empty pictures.
    const QPixmap hourHand = PictureCache::picture(handDir + QLatin1String(Files::HourHand));
    const QPixmap minuteHand = PictureCache::picture(handDir + QLatin1String(Files::MinuteHand));
    const ClockFormat::HandAngles angles = ClockFormat::handAngles(Ezx::PhoneClock::now().time());
    // The hands turn about the face's centre, over the composed background; a new minute
    // repaints their square only.
    const QPoint centre(
        analogFace.left() + analogFace.width() / 2, analogFace.top() + analogFace.height() / 2);
    analogHands->setHands(centre, hourHand, angles.hour, minuteHand, angles.minute);
    analogHands->show();
}

void ScreenX::preloadClockPictures(const QString &skinDir, bool valueMode)
{
    const auto load = [&skinDir](const char *folder, int from, int to) {
        for (int n = from; n <= to; ++n)
            PictureCache::picture(
                skinDir + QLatin1String(folder) + QString::number(n) + QStringLiteral(".png"));
    };
    if (valueMode) {
        load("hour/", 0, 23);
        load("min/", 0, 59);
    } else {
        load("hour/", 0, 9);
        load("days/", 1, 7);
        load("day/", 0, 9);
        load("months/", 1, 12);
    }
}

void ScreenX::readWallClock()
{
    const int hdrH = headerSize().height();
    const WallClockSettings &skin = WallClockSettings::current(appDir);
    desk.selectedSkin = skin.selectedSkin;
    const QString skinDir = Skins::folder(appDir, desk.selectedSkin);
    const bool reload = desk.clockReload == Yes;
    const QDateTime now = Ezx::PhoneClock::now();
    const QTime time = now.time();
    const QDate date = now.date();

    const auto park = [this](ZImage *image) {
        desktopPanel->moveChild(image, Ezx::Screen::Parked, Ezx::Screen::Parked);
    };
    const auto place = [this](ZImage *image, const QPoint &at) {
        desktopPanel->moveChild(image, at.x(), at.y());
    };
    // Changes the timer's interval without waking a clock the dark screen has stopped.
    const auto setInterval = [this](int ms) {
        if (clockTimer->interval() == ms)
            return;
        if (clockTimer->isActive())
            clockTimer->start(ms);
        else
            clockTimer->setInterval(ms);
    };
    // Only a changed value (or a forced reload) reads its pictures.
    const auto changed = [reload](int &cache, int value) {
        if (!reload && cache == value)
            return false;
        cache = value;
        return true;
    };

    if (reload) {
        // A skin reload has every picture of the clock ready before a tick needs it.
        preloadClockPictures(skinDir, skin.binary);
    }

    ZImage *const clocks[] = { clockImage1, clockImage2, clockImage3, clockImage4 };
    ZImage *const calendars[] = { calendarImage1, calendarImage2, calendarImage3, calendarImage4 };

    // (Left, Top - hdrH): the skin gives the top in screen y.
    const auto at = [hdrH](const QPoint &screen) { return screen - QPoint(0, hdrH); };
    if (!skin.binary) {
        setInterval(DigitModeIntervalMs);
        // Named only when a value changed: most ticks show the same pictures.
        std::optional<ClockFormat::ClockImages> named;
        const auto images = [&]() -> const ClockFormat::ClockImages & {
            if (!named)
                named = ClockFormat::digitModeImages(now);
            return *named;
        };

        if (skin.digitalClock) {
            if (changed(desk.lastHour, time.hour())) {
                showImage(clockImage1, skinDir + images().clock[0]);
                showImage(clockImage2, skinDir + images().clock[1]);
            }
            if (changed(desk.lastMinute, time.minute())) {
                showImage(clockImage3, skinDir + images().clock[2]);
                showImage(clockImage4, skinDir + images().clock[3]);
            }
            const QPoint hour = at(skin.hour);
            const QPoint minute = at(skin.minute);
            place(clockImage1, hour);
            place(clockImage2, hour + QPoint(skin.hourSpace, 0));
            place(clockImage3, minute);
            place(clockImage4, minute + QPoint(skin.minuteSpace, 0));
        } else {
            for (ZImage *image : clocks)
                park(image);
        }

        if (skin.calendar) {
            if (changed(desk.lastDayOfWeek, date.dayOfWeek()))
                showImage(calendarImage1, skinDir + images().calendar[0]);
            if (changed(desk.lastDay, date.day())) {
                showImage(calendarImage2, skinDir + images().calendar[1]);
                showImage(calendarImage3, skinDir + images().calendar[2]);
            }
            if (changed(desk.lastMonth, date.month()))
                showImage(calendarImage4, skinDir + images().calendar[3]);
            const QPoint day = at(skin.date);
            place(calendarImage1, at(skin.dayOfWeek));
            place(calendarImage2, day);
            place(calendarImage3, day + QPoint(skin.dateSpace, 0));
            place(calendarImage4, at(skin.month));
        } else {
            for (ZImage *image : calendars)
                park(image);
        }
    } else {
        desk.clockInterval = skin.interval;
        // A timer of 0 ms or less would spin; such a skin gets the default.
        if (desk.clockInterval <= 0)
            desk.clockInterval = 5000;
        setInterval(desk.clockInterval);
        std::optional<ClockFormat::ClockImages> named;
        const auto images = [&]() -> const ClockFormat::ClockImages & {
            if (!named)
                named = ClockFormat::valueModeImages(time);
            return *named;
        };

        if (changed(desk.lastHour, time.hour()))
            showImage(clockImage1, skinDir + images().clock[0]);
        if (changed(desk.lastMinute, time.minute()))
            showImage(clockImage2, skinDir + images().clock[1]);
        if (skin.seconds) {
            if (changed(desk.lastSecond, time.second()))
                showImage(clockImage3, skinDir + images().clock[2]);
            place(clockImage3, at(skin.second));
        } else {
            park(clockImage3);
        }
        place(clockImage1, at(skin.hour));
        place(clockImage2, at(skin.minute));
        park(clockImage4);
        for (ZImage *image : calendars)
            park(image);
    }

    // The forced reload happens once: afterwards only changed values read their pictures.
    desk.clockReload = No;
}
