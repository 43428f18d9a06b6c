// The cost of one clock tick of the desktop, case by case, against a baseline: one plain QLabel
// of the time label's font and size, over the same wallpaper, whose text changes.
//
// The desktop runs on a copy of the demo phone with the shipped backup configuration and a
// frozen phone clock that the benchmark moves on before every tick:
//   minute  the tick after a minute boundary (the time text and the hands change);
//   second  the tick one second later (only where seconds show);
//   steady  a tick where nothing the clock shows changes: five seconds later, or the same
//           second again where seconds show;
//   60 s    all the ticks of one idle minute at the layout's own interval (5 s, or the skin's),
//           across a minute boundary, as one total.
// The wallpaper changer's interval is set beyond the hour the cases walk through: its step
// changes the wallpaper and is not a tick's cost. Each case runs a few ticks first, so what is
// measured is the tick of a running screen.
//
// Under callgrind (bench/tick.sh) only the ticks are collected, and each case's counts are
// dumped under its name; natively the benchmark prints the time per tick.
//
// bench_tick [--only PREFIX] [--ticks N]: runs the cases whose name starts with PREFIX.

#include "devicepath.h"
#include "globals.h"
#include "phoneclock.h"
#include "phonepaint.h"
#include "screenx.h"
#include "zapplication.h"
#include "zconfig.h"
#include "zlabel.h"
#include "zscrollpanel.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's header the benchmark still measures times.
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int WarmTicks = 3;
const QDate Day(2024, 4, 3);

// Copies a tree, leaving out links (the demo phone's proc).
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(
        from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(info.filePath());
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QDir().mkpath(QFileInfo(target).absolutePath())
            || !QFile::copy(info.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// Moves the phone clock, then leaves the state file alone long enough that readers take it
// from their cache again, as they do on a phone whose clock is not being set.
void setClock(const QTime &time)
{
    Ezx::PhoneClock::set(QDateTime(Day, time), Ezx::PhoneClock::Mode::Frozen);
    QThread::msleep(60);
}

// A window that paints a picture, as the desktop's window paints its background.
class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(const QPixmap &picture)
        : m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(240, 320);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

class Bench
{
public:
    explicit Bench(QString only, int ticks)
        : m_only(std::move(only))
        , m_ticks(ticks)
    {
    }

    // The baseline always runs: every ratio needs it.
    bool wanted(const QString &name) const
    {
        return name.startsWith(m_only) || name == QLatin1String("baseline");
    }

    // Runs tick() m_ticks times (or count times), each after prepare(i); only the ticks are
    // collected. A total is reported as the cost of all its ticks together.
    void run(const QString &name, const std::function<void(int)> &prepare,
        const std::function<void()> &tick, int count = 0, bool total = false)
    {
        const int ticks = count > 0 ? count : m_ticks;
        if (!wanted(name))
            return;
        for (int i = 0; i < WarmTicks; ++i) {
            prepare(i);
            tick();
        }
        qint64 ns = 0;
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < ticks; ++i) {
            prepare(WarmTicks + i);
            QElapsedTimer timer;
            timer.start();
            CALLGRIND_TOGGLE_COLLECT;
            tick();
            CALLGRIND_TOGGLE_COLLECT;
            ns += timer.nsecsElapsed();
        }
        // The dump's name carries the number of ticks it holds.
        const int per = total ? 1 : ticks;
        CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("%1|%2").arg(name).arg(per)));
        const double perTick = double(ns) / per;
        if (m_baselineNs == 0 && name == QLatin1String("baseline"))
            m_baselineNs = perTick;
        std::printf("| %s | %.1f | %s |\n", qPrintable(name), perTick / 1000.0,
            m_baselineNs > 0 ? qPrintable(QString::number(perTick / m_baselineNs, 'f', 2)) : "-");
        std::fflush(stdout);
    }

    int ticks() const { return m_ticks; }

private:
    QString m_only;
    int m_ticks;
    double m_baselineNs = 0;
};

struct Layout
{
    QString name;
    const char *walltype;
    const char *skin;
    const char *barPosition;
    bool seconds;
};

void configure(const QString &backup, const Layout &layout)
{
    const QString path
        = Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg"));
    QFile::remove(path);
    QFile::copy(backup, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ZConfig config(path);
    config.writeEntry(
        QStringLiteral("AM"), QStringLiteral("Walltype"), QLatin1String(layout.walltype));
    config.writeEntry(
        QStringLiteral("AM"), QStringLiteral("WallclockSelected"), QLatin1String(layout.skin));
    config.writeEntry(
        QStringLiteral("AM"), QStringLiteral("BarPosition"), QLatin1String(layout.barPosition));
    // A changer step is a change of the wallpaper, not a tick: it stays out of the hour measured.
    config.writeEntry(QStringLiteral("AM"), QStringLiteral("Wallinterval"), 120);
}

// The ticks are driven by hand: no timer of the screen may fire inside a measured tick.
void stopTimers(QObject *root)
{
    for (QTimer *timer : root->findChildren<QTimer *>())
        timer->stop();
}

} // namespace

int main(int argc, char **argv)
{
    QString only;
    int ticks = 6;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--ticks" && i + 1 < argc) {
            ticks = qBound(1, QByteArray(argv[++i]).toInt(), 50);
        } else {
            std::fprintf(stderr, "usage: bench_tick [--only PREFIX] [--ticks N (1-50)]\n");
            return arg == "--help" ? 0 : 2;
        }
    }

    QTemporaryDir programDir;
    QTemporaryDir phone;
    const QString source = QStringLiteral(SORBENIX_SOURCE_DIR);
    if (!programDir.isValid() || !phone.isValid()
        || !copyTree(source + QStringLiteral("/data"), programDir.path())
        || !copyTree(source + QStringLiteral("/sim/root"), phone.path())) {
        std::fprintf(stderr, "bench_tick: cannot copy the program directory or the phone\n");
        return 1;
    }
    const QString backup = programDir.path() + QStringLiteral("/ezxsorbenixbackup.cfg");
    // Trace lines would measure the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qputenv("EZX_ROOT", phone.path().toUtf8());
    qputenv("EZX_APP_NAME", "Sorbenix");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QByteArray argv0 = (programDir.path() + QStringLiteral("/sorbenix")).toUtf8();
    int appArgc = 1;
    char *appArgv[] = { argv0.data(), nullptr };
    ZApplication app(appArgc, appArgv);
    QDir().mkpath(Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup")));

    Bench bench(only, ticks);
    std::printf("Time per tick (mean over the measured ticks, µs):\n\n");
    std::printf("| case | µs | x baseline |\n|---|---|---|\n");

    // The baseline: a plain label of the time label's font and size over the standard
    // layout's wallpaper, its text changing as a minute tick changes it.
    {
        configure(backup, { {}, "Default", "01", "Up", false });
        setClock(QTime(9, 5, 30));
        // Each layout starts as a fresh program does, with no text drawn yet.
        Ezx::Paint::clearTextCache();
        layoutDone = 0;
        clockInterval = 5000;
        auto screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
        stopTimers(screen.get());
        const auto *timeLabel = screen->findChild<ZLabel *>(QStringLiteral("timeLabel"));
        PictureWindow window(screen->getScreenFSBA());
        QLabel label(&window);
        label.setFont(timeLabel->font());
        label.setGeometry(timeLabel->geometry().translated(screen->panel()->pos()));
        label.setAlignment(Qt::Alignment(timeLabel->alignment()));
        screen.reset();
        window.show();
        QCoreApplication::processEvents();
        int minute = 0;
        bench.run(
            QStringLiteral("baseline"), [&](int i) { minute = 6 + i; },
            [&] {
                label.setText(QStringLiteral("9:%1am").arg(minute, 2, 10, QLatin1Char('0')));
                QCoreApplication::processEvents();
            });
    }

    const Layout layouts[] = {
        { QStringLiteral("standard-Up"), "Default", "01", "Up", false },
        { QStringLiteral("standard-Down"), "Default", "01", "Down", false },
        { QStringLiteral("standard-Left"), "Default", "01", "Left", false },
        { QStringLiteral("standard-Right"), "Default", "01", "Right", false },
        { QStringLiteral("skin-01"), "Wallclock", "01", "Up", false },
        { QStringLiteral("skin-02"), "Wallclock", "02", "Up", true },
        { QStringLiteral("skin-03"), "Wallclock", "03", "Up", false },
    };
    for (const Layout &layout : layouts) {
        if (!layout.name.startsWith(only) && !only.startsWith(layout.name))
            continue;
        configure(backup, layout);
        setClock(QTime(9, 0, 30));
        // Each layout starts as a fresh program does, with no text drawn yet.
        Ezx::Paint::clearTextCache();
        layoutDone = 0;
        clockInterval = 5000;
        auto screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
        stopTimers(screen.get());
        QCoreApplication::processEvents();
        const auto tick = [&] { screen->Clocktick(); };

        // Minute ticks walk the minutes of one hour; every other case starts from a minute
        // of its own, so no case sees a text another case has drawn.
        int base = 1;
        bench.run(
            layout.name + QStringLiteral(" minute"),
            [&](int i) { setClock(QTime(9, base + i, 0)); }, tick);
        base += WarmTicks + bench.ticks();
        if (layout.seconds) {
            bench.run(
                layout.name + QStringLiteral(" second"),
                [&](int i) { setClock(QTime(9, base, 1 + i)); }, tick);
            ++base;
        }
        bench.run(
            layout.name + QStringLiteral(" steady"),
            [&](int i) {
                if (i == 0) {
                    setClock(QTime(9, base, 0));
                    screen->Clocktick();
                }
                if (!layout.seconds)
                    setClock(QTime(9, base, qMin(59, 5 * (i + 1))));
            },
            tick);
        base += 1;
        // A minute of idling at the layout's own tick interval, across a minute boundary.
        const int interval = qMax(1000, clockInterval);
        bench.run(
            layout.name + QStringLiteral(" 60 s"),
            [&](int i) {
                const int at = qMax(0, i - WarmTicks + 1) * interval / 1000;
                setClock(QTime(9, base, 30).addSecs(at));
            },
            tick, 60000 / interval, true);
        screen.reset();
        QCoreApplication::processEvents();
    }
    return 0;
}
