// The cost of one Clocktick() in the standard layout and in each shipped skin, against a tick
// that only sets the time label's text, and the cost of one Recargar(). The desktop runs on a
// copy of the demo phone with its clock frozen, so every tick after the first is a steady one.
//
// bench_tick [--only NAME] [--ticks N]: NAME is "standard" or a skin ("01", "02", "03").

#include "devicepath.h"
#include "globals.h"
#include "phoneclock.h"
#include "screenx.h"
#include "zapplication.h"
#include "zconfig.h"
#include "zlabel.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr int Runs = 5;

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

// Best of Runs: nanoseconds per call of f over n calls.
template<typename F> double perCall(int n, F f)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < n; ++i)
            f();
        best = std::min(best, double(timer.nsecsElapsed()) / n);
    }
    return best;
}

struct Layout
{
    const char *name;
    const char *walltype;
    const char *skin;
};

} // namespace

int main(int argc, char **argv)
{
    QString only;
    int ticks = 200;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--ticks" && i + 1 < argc) {
            ticks = std::max(1, QByteArray(argv[++i]).toInt());
        } else {
            std::fprintf(stderr, "usage: bench_tick [--only standard|01|02|03] [--ticks N]\n");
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
    Ezx::PhoneClock::set(
        QDateTime(QDate(2024, 4, 3), QTime(9, 5, 30)), Ezx::PhoneClock::Mode::Frozen);

    const Layout layouts[] = { { "standard", "Default", "01" }, { "01", "Wallclock", "01" },
        { "02", "Wallclock", "02" }, { "03", "Wallclock", "03" } };
    std::printf(
        "%-9s %12s %12s %8s %12s\n", "layout", "tick ns", "label ns", "ratio", "Recargar ns");
    for (const Layout &layout : layouts) {
        if (!only.isEmpty() && only != QLatin1String(layout.name))
            continue;
        {
            ZConfig config(Ezx::devicePath(
                QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg")));
            config.writeEntry(
                QStringLiteral("AM"), QStringLiteral("Walltype"), QLatin1String(layout.walltype));
            config.writeEntry(QStringLiteral("AM"), QStringLiteral("WallclockSelected"),
                QLatin1String(layout.skin));
        }
        layoutDone = 0;
        auto screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
        screen->Clocktick();
        auto *timeLabel = screen->findChild<ZLabel *>(QStringLiteral("timeLabel"));
        const QString text = timeLabel->text();

        const double tick = perCall(ticks, [&] { screen->Clocktick(); });
        const double label = perCall(ticks, [&] {
            timeLabel->setText(text);
            QCoreApplication::processEvents();
        });
        const double recargar = perCall(std::max(1, ticks / 10), [&] { screen->Recargar(); });
        std::printf(
            "%-9s %12.0f %12.0f %8.1f %12.0f\n", layout.name, tick, label, tick / label, recargar);
    }
    return 0;
}
