// The cost of one clock tick of the running desktop, case by case. The baseline (a plain QLabel
// whose text changes every tick) runs in a process of its own, bench_tick_baseline, built from
// plain Qt; bench/tick.sh takes every ratio against it.
//
// The desktop runs on a copy of the demo phone (its proc link kept, so system figures change as
// on a phone) with the shipped backup configuration and a running phone clock that the
// benchmark sets before every tick:
//   minute  the tick after a minute boundary (the time text and the hands change); the
//           header's own minute timer fires in the same window;
//   second  the tick one second later (only where seconds show);
//   steady  a tick where nothing the clock shows changes: five seconds later, or the same
//           second again where seconds show;
//   60 s    all the ticks of one idle minute at the layout's own interval (5 s, or the skin's),
//           across a minute boundary with the header's timer, as one total.
// Each measured window holds the tick and everything it leaves queued (posted events, zero
// timers, the focused-repaint checks and their bus call) until the event loop is idle. These
// cases stop the screen's timers and drive the tick by hand; the idle and wake-up runs below
// leave every timer running.
// The wallpaper changer's interval is set beyond the hour the cases walk through: its step
// changes the wallpaper and is not a tick's cost. Each case runs a few ticks first, so what is
// measured is the tick of a running screen.
//
// Under callgrind (bench/tick.sh) every thread is counted: the counts of all threads are zeroed
// before each window and dumped after it under the case's name; natively the benchmark prints
// the time per tick.
//
// bench_tick [--only PREFIX] [--ticks N] [--repaint-twice]: runs the cases whose name starts
// with PREFIX; --repaint-twice paints every widget a tick painted once more (the gate's
// self-test).
// bench_tick --idle SECONDS --only LAYOUT: the layout idles with all its own timers on a
// running phone clock; one window of that many seconds, dumped as "LAYOUT idle".
// bench_tick --wakeups SECONDS --only LAYOUT: the same idling natively, printing the voluntary
// context switches (all threads) per minute.
// bench_tick --describe-baseline FOLDER: writes the baseline's wallpaper and label there.

#include "benchsupport.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "globals.h"
#include "glyphtext.h"
#include "phoneclock.h"
#include "phoneheader.h"
#include "phonepaint.h"
#include "screenx.h"
#include "settingkeys.h"
#include "walltype.h"
#include "zapplication.h"
#include "zconfig.h"
#include "zlabel.h"
#include "zscrollpanel.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int WarmTicks = 3;
const QDate Day(2024, 4, 3);

// With --moving-figures the phone's proc is a folder of the benchmark's whose memory figure
// moves on before every tick, as a phone's does, the same in every run; otherwise it is the
// demo phone's link to the host's, whose figure moves as the host's memory does.
QString movingMemInfo;
int figureStep = 0;

void moveFigures()
{
    if (movingMemInfo.isEmpty())
        return;
    // The layout of the kernel's file: MemFree on the second line, Buffers on the fourth and
    // SwapFree on the thirteenth. Each step changes the shown figure's last digit.
    const qint64 free = 1500000 + qint64(figureStep++ % 50) * 11000;
    QFile file(movingMemInfo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray text = "MemTotal:       24680700 kB\nMemFree:        " + QByteArray::number(free)
        + " kB\nMemAvailable:   17914396 kB\nBuffers:          247844 kB\n";
    for (int i = 4; i < 12; ++i)
        text += "Other" + QByteArray::number(i) + ":        0 kB\n";
    text += "SwapFree:        1048576 kB\n";
    file.write(text);
}

// Sets the phone clock running from that time, then leaves the state file alone long enough
// that readers take it from their cache again, as they do on a phone whose clock is not being
// set.
void setClock(const QTime &time)
{
    // Set a little before the instant, the clock reaches it on its own, as a phone's does: the
    // header follows a clock that is set at once, and would show the minute of the tick to be
    // measured before the tick.
    constexpr int EarlyMs = 200;
    const QDateTime at(Day, time);
    Ezx::PhoneClock::set(at.addMSecs(-EarlyMs), Ezx::PhoneClock::Mode::Running);
    moveFigures();
    QThread::msleep(60);
    // On a phone the state file changes rarely, and its readers have it at hand; setting the
    // clock is the benchmark's doing, not the tick's, and so is what its watchers do about it.
    Ezx::PhoneClock::now();
    BenchSupport::settle();
    const qint64 left = Ezx::PhoneClock::now().msecsTo(at);
    if (left >= 0)
        QThread::msleep(quint64(left) + 5);
}

// Counts the paint events of every widget in a window; with repaintTwice each painted widget
// paints its region once more before the window closes, the fault the gate's self-test shows.
class PaintLog : public QObject
{
public:
    void begin()
    {
        m_painted.clear();
        qApp->installEventFilter(this);
    }
    void end(bool repaintTwice)
    {
        qApp->removeEventFilter(this);
        if (!repaintTwice)
            return;
        const auto painted = std::exchange(m_painted, {});
        for (const auto &[widget, region] : painted) {
            if (widget)
                widget->repaint(region);
        }
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType())
            m_painted.append({ QPointer<QWidget>(static_cast<QWidget *>(object)),
                static_cast<QPaintEvent *>(event)->region() });
        return false;
    }

private:
    QList<QPair<QPointer<QWidget>, QRegion>> m_painted;
};

class Bench
{
public:
    Bench(QString only, int ticks, bool repaintTwice)
        : m_only(std::move(only))
        , m_ticks(ticks)
        , m_repaintTwice(repaintTwice)
    {
    }

    bool wanted(const QString &name) const { return name.startsWith(m_only); }

    // Runs tick() m_ticks times (or count times), each after prepare(i); the window of each
    // holds the tick and what it left queued. A total is reported as the cost of all its ticks
    // together.
    void run(const QString &name, const std::function<void(int)> &prepare,
        const std::function<void(int)> &tick, int count = 0, bool total = false)
    {
        const int ticks = count > 0 ? count : m_ticks;
        if (!wanted(name))
            return;
        for (int i = 0; i < WarmTicks; ++i) {
            prepare(i);
            tick(i);
            BenchSupport::settle();
        }
        // The dump's name carries the number of ticks its case reports per figure.
        const int per = total ? 1 : ticks;
        const QByteArray dump = QStringLiteral("%1|%2").arg(name).arg(per).toUtf8();
        // A dump resets what every thread has counted so far, the costs of frames still open
        // included (an event loop's); a zeroing alone leaves those, and they would land in the
        // first window. That dump is not a case's.
        CALLGRIND_DUMP_STATS_AT("-");
        qint64 ns = 0;
        for (int i = 0; i < ticks; ++i) {
            prepare(WarmTicks + i);
            QElapsedTimer timer;
            timer.start();
            CALLGRIND_ZERO_STATS;
            m_paints.begin();
            tick(WarmTicks + i);
            BenchSupport::settle();
            m_paints.end(m_repaintTwice);
            BenchSupport::settle();
            CALLGRIND_DUMP_STATS_AT(dump.constData());
            ns += timer.nsecsElapsed();
        }
        std::printf("| %s | %.1f |\n", qPrintable(name), double(ns) / per / 1000.0);
        std::fflush(stdout);
    }

    int ticks() const { return m_ticks; }

private:
    QString m_only;
    int m_ticks;
    bool m_repaintTwice;
    PaintLog m_paints;
};

struct Layout
{
    QString name;
    Settings::Walltype walltype;
    const char *skin;
    const char *barPosition;
    bool seconds;
};

void configure(const QString &backup, const Layout &layout)
{
    const QString path = Settings::configPath();
    QFile::remove(path);
    QFile::copy(backup, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ZConfig config(path);
    Settings::writeWalltype(config, layout.walltype);
    Settings::write(config, Settings::SelectedSkin, QLatin1String(layout.skin));
    Settings::write(config, Settings::BarPosition, QLatin1String(layout.barPosition));
    // A changer step is a change of the wallpaper, not a tick: it stays out of the hour measured.
    Settings::write(config, Settings::WallInterval, 120);
}

// The ticks are driven by hand: no timer of the screen may fire inside a measured tick but
// those the tick itself makes due.
void stopTimers(QObject *root)
{
    for (QTimer *timer : root->findChildren<QTimer *>())
        timer->stop();
}

// The header's minute timer, which a phone fires right after the minute's clock tick.
QTimer *headerTimer(ScreenX *screen)
{
    auto *header = screen->findChild<Ezx::PhoneHeader *>();
    return header ? header->findChild<QTimer *>() : nullptr;
}

QTimer *clockTimer(ScreenX *screen)
{
    return screen->findChild<QTimer *>(QStringLiteral("clockTimer"));
}

// A new screen on the layout, shown and focused as the idle screen is.
std::unique_ptr<ScreenX> newScreen(const QString &backup, const Layout &layout, const QTime &at)
{
    configure(backup, layout);
    setClock(at);
    // Each layout starts as a fresh program does, with no text drawn yet.
    Ezx::Paint::clearTextCache();
    Ezx::Paint::GlyphText::clear();
    desk = DesktopState();
    auto screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
    screen->show();
    screen->activateWindow();
    screen->setFocus(Qt::OtherFocusReason);
    BenchSupport::settle();
    return screen;
}

// A screen that has run a while has shown every digit, as the baseline's label has drawn every
// glyph of a time before it is measured.
void showEveryDigit(ScreenX *screen)
{
    QTimer *header = headerTimer(screen);
    for (const QTime &shown : { QTime(10, 23), QTime(16, 56), QTime(19, 8), QTime(9, 59) }) {
        setClock(shown);
        screen->Clocktick();
        if (header)
            header->start(0);
        BenchSupport::settle();
    }
}

// Voluntary context switches of every thread of the process, ended ones included.
long wakeups()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

const Layout Layouts[] = {
    { QStringLiteral("standard-Up"), Settings::Walltype::Default, "01", "Up", false },
    { QStringLiteral("standard-Down"), Settings::Walltype::Default, "01", "Down", false },
    { QStringLiteral("standard-Left"), Settings::Walltype::Default, "01", "Left", false },
    { QStringLiteral("standard-Right"), Settings::Walltype::Default, "01", "Right", false },
    { QStringLiteral("skin-01"), Settings::Walltype::Wallclock, "01", "Up", false },
    { QStringLiteral("skin-02"), Settings::Walltype::Wallclock, "02", "Up", true },
    { QStringLiteral("skin-03"), Settings::Walltype::Wallclock, "03", "Up", false },
};

} // namespace

int main(int argc, char **argv)
{
    QString only;
    int ticks = 6;
    int wakeupSeconds = 0;
    int idleSeconds = 0;
    bool movingFigures = false;
    bool repaintTwice = false;
    QString describe;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--ticks" && i + 1 < argc) {
            ticks = qBound(1, QByteArray(argv[++i]).toInt(), 50);
        } else if (arg == "--moving-figures") {
            movingFigures = true;
        } else if (arg == "--repaint-twice") {
            repaintTwice = true;
        } else if (arg == "--describe-baseline" && i + 1 < argc) {
            describe = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--idle" && i + 1 < argc) {
            idleSeconds = qBound(1, QByteArray(argv[++i]).toInt(), 600);
        } else if (arg == "--wakeups" && i + 1 < argc) {
            wakeupSeconds = qBound(1, QByteArray(argv[++i]).toInt(), 600);
        } else {
            std::fprintf(stderr,
                "usage: bench_tick [--only PREFIX] [--ticks N (1-50)] [--moving-figures]\n"
                "                  [--repaint-twice]\n"
                "       bench_tick --wakeups SECONDS --only LAYOUT\n"
                "       bench_tick --idle SECONDS --only LAYOUT [--moving-figures]\n"
                "       bench_tick --describe-baseline FOLDER\n");
            return arg == "--help" ? 0 : 2;
        }
    }

    QTemporaryDir programDir;
    QTemporaryDir phone;
    const QString source = QStringLiteral(SORBENIX_SOURCE_DIR);
    if (!programDir.isValid() || !phone.isValid()
        || !BenchSupport::copyTree(source + QStringLiteral("/data"), programDir.path())
        || !BenchSupport::copyTree(source + QStringLiteral("/sim/root"), phone.path())) {
        std::fprintf(stderr, "bench_tick: cannot copy the program directory or the phone\n");
        return 1;
    }
    if (movingFigures) {
        const QString proc = phone.path() + QStringLiteral("/proc");
        // The demo phone's proc is a folder of its own; an older copy's was a link to the PC's.
        if ((QFileInfo(proc).isSymLink() && !QFile::remove(proc)) || !QDir().mkpath(proc)) {
            std::fprintf(stderr, "bench_tick: cannot make the phone's own proc\n");
            return 1;
        }
        movingMemInfo = proc + QStringLiteral("/meminfo");
        moveFigures();
    }
    const QString backup = programDir.path() + QStringLiteral("/ezxsorbenixbackup.cfg");
    BenchSupport::usePhone(phone.path());
    QByteArray argv0 = (programDir.path() + QStringLiteral("/sorbenix")).toUtf8();
    int appArgc = 1;
    char *appArgv[] = { argv0.data(), nullptr };
    ZApplication app(appArgc, appArgv);
    QDir().mkpath(Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup")));

    if (!describe.isEmpty()) {
        // The baseline process's label: the time label's font and place over the standard
        // layout's composed wallpaper.
        auto screen = newScreen(
            backup, { {}, Settings::Walltype::Default, "01", "Up", false }, QTime(9, 5, 30));
        stopTimers(screen.get());
        const auto *timeLabel = screen->findChild<ZLabel *>(QStringLiteral("timeLabel"));
        const QRect at = timeLabel->geometry().translated(screen->panel()->pos());
        QFile label(describe + QStringLiteral("/label.txt"));
        if (!QDir().mkpath(describe)
            || !screen->getScreenFSBA().save(describe + QStringLiteral("/wallpaper.png"))
            || !label.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "bench_tick: cannot write into %s\n", qPrintable(describe));
            return 1;
        }
        label.write(timeLabel->font().toString().toUtf8()
            + QStringLiteral("\n%1 %2 %3 %4 %5\n")
                  .arg(at.x())
                  .arg(at.y())
                  .arg(at.width())
                  .arg(at.height())
                  .arg(timeLabel->alignment())
                  .toUtf8());
        return 0;
    }

    if (wakeupSeconds > 0 || idleSeconds > 0) {
        // The layout idles with all its own timers and a running phone clock, as on a phone,
        // for a window that starts half a second off the ticks (so it holds whole ticks only)
        // and crosses one minute boundary with the header's timer.
        const auto layout = std::find_if(std::begin(Layouts), std::end(Layouts),
            [&](const Layout &l) { return l.name == only; });
        if (layout == std::end(Layouts)) {
            std::fprintf(stderr, "bench_tick: --wakeups and --idle need --only and a layout\n");
            return 2;
        }
        const QTime start = wakeupSeconds > 0 ? QTime(9, 30, 42, 500) : QTime(9, 30, 52, 500);
        // Start-up's own work settles first.
        auto screen = newScreen(backup, *layout, start.addSecs(-8));
        showEveryDigit(screen.get());
        setClock(start.addSecs(-8));
        QEventLoop loop;
        const auto wait = [&loop](int ms) {
            QTimer::singleShot(qMax(0, ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        };
        wait(Ezx::PhoneClock::now().time().msecsTo(start));
        if (wakeupSeconds > 0) {
            const long before = wakeups();
            wait(wakeupSeconds * 1000);
            const double perMinute = double(wakeups() - before) * 60 / wakeupSeconds;
            // Each tick wakes the program once, and so does the header's minute.
            const int needed = 60000 / qMax(1000, clockTimer(screen.get())->interval()) + 1;
            std::printf(
                "| %s wake-ups | %.0f | %d |\n", qPrintable(layout->name), perMinute, needed);
        } else {
            CALLGRIND_DUMP_STATS_AT("-");
            CALLGRIND_ZERO_STATS;
            wait(idleSeconds * 1000);
            const QByteArray dump = (layout->name + QStringLiteral(" idle|1")).toUtf8();
            CALLGRIND_DUMP_STATS_AT(dump.constData());
        }
        return 0;
    }

    Bench bench(only, ticks, repaintTwice);
    std::printf("Time per tick (mean over the measured ticks, µs):\n\n");
    std::printf("| case | µs |\n|---|---|\n");

    for (const Layout &layout : Layouts) {
        if (!layout.name.startsWith(only) && !only.startsWith(layout.name))
            continue;
        auto screen = newScreen(backup, layout, QTime(9, 0, 30));
        stopTimers(screen.get());
        QTimer *header = headerTimer(screen.get());
        showEveryDigit(screen.get());
        // A minute tick is followed by the header's timer, as on a phone.
        const auto tick = [&](bool newMinute) {
            screen->Clocktick();
            if (newMinute && header)
                header->start(0);
        };
        // Only what a tick makes due runs in its window; the next window starts clean.
        const auto prepare = [&](const QTime &at) {
            stopTimers(screen.get());
            setClock(at);
            // What setting the clock started (the header's catching up) stays out too.
            stopTimers(screen.get());
        };

        // Minute ticks walk the minutes of one hour; every other case starts from a minute
        // of its own, so no case sees a text another case has drawn.
        int base = 1;
        bench.run(
            layout.name + QStringLiteral(" minute"), [&](int i) { prepare(QTime(9, base + i, 0)); },
            [&](int) { tick(true); });
        base += WarmTicks + bench.ticks();
        if (layout.seconds) {
            bench.run(
                layout.name + QStringLiteral(" second"),
                [&](int i) { prepare(QTime(9, base, 1 + i)); }, [&](int) { tick(false); });
            ++base;
        }
        bench.run(
            layout.name + QStringLiteral(" steady"),
            [&](int i) {
                if (i == 0) {
                    prepare(QTime(9, base, 0));
                    tick(true);
                    BenchSupport::settle();
                }
                prepare(QTime(9, base, layout.seconds ? 0 : qMin(59, 5 * (i + 1))));
            },
            [&](int) { tick(false); });
        base += 1;
        // A minute of idling at the layout's own tick interval, across a minute boundary.
        const int interval = qMax(1000, desk.clockInterval);
        const auto idleAt = [&](int i) {
            const int at = qMax(0, i - WarmTicks + 1) * interval / 1000;
            return QTime(9, base, 30).addSecs(at);
        };
        bench.run(
            layout.name + QStringLiteral(" 60 s"), [&](int i) { prepare(idleAt(i)); },
            [&](int i) { tick(idleAt(i).second() < interval / 1000 && i >= WarmTicks); },
            60000 / interval, true);
        screen.reset();
        BenchSupport::settle();
    }
    return 0;
}
