/*
 * Takes the pictures of a choice and hands each to the caller's keeper. Shots without a skip
 * reason are queued by index; worker threads draw from the queue and start a private phone for
 * each attempt, or the calling thread walks it with the one running phone. Private phones need a
 * directory of links to the programs, with the extra skins mixed in, so that is built first. The
 * result has one outcome per shot in the order of the choice, and a setup failure becomes the
 * error of every queued shot.
 */
#include "gallerydriver.h"

#include "console.h"
#include "galleryphone.h"
#include "livephone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>

namespace Sim {

namespace {

constexpr int Attempts = 2;

// Set on SIGINT or SIGTERM during a live gallery, which then stops after the picture it takes
// and puts the phone back before it ends.
volatile std::sig_atomic_t interrupted = 0;

// Only sets the flag, since a signal handler may not lock, allocate or print. The loop in
// takePictures looks at it between shots.
extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

// The gallery's program directory: the programs' own files, linked, and a screen/ folder with
// every skin of theirs and the skin folders named on the command line.
bool makeProgramDir(
    const QString &from, const QString &to, const QList<Layout> &extraSkins, QString *problem)
{
    QDir().mkpath(to + QStringLiteral("/screen"));
    const QDir::Filters all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QString &entry : QDir(from).entryList(all)) {
        // screen is a real folder in the new directory, not a link, so that extra skins can be
        // added without touching the programs' own folder.
        if (entry == QLatin1String("screen"))
            continue;
        if (!QFile::link(from + QLatin1Char('/') + entry, to + QLatin1Char('/') + entry)) {
            *problem = QStringLiteral("cannot link %1 into %2").arg(entry, to);
            return false;
        }
    }
    const QString skins = from + QStringLiteral("/screen/");
    for (const QString &skin : QDir(skins).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // An extra skin takes the place of one with the same name. The old one is left out
        // beforehand because a link cannot be made over an existing name.
        const bool replaced = std::any_of(extraSkins.begin(), extraSkins.end(),
            [&](const Layout &layout) { return layout.name == skin; });
        if (!replaced)
            QFile::link(skins + skin, to + QStringLiteral("/screen/") + skin);
    }
    for (const Layout &layout : extraSkins) {
        if (!QFile::link(layout.skinDir, to + QStringLiteral("/screen/") + layout.name)) {
            *problem = QStringLiteral("cannot link the skin %1 into %2").arg(layout.skinDir, to);
            return false;
        }
    }
    return true;
}

QString progressLine(int count, int total, const Shot &shot, const Outcome &outcome)
{
    const QString head
        = QStringLiteral("gallery: [%1/%2] %3 ").arg(count, 3).arg(total).arg(shot.name());
    if (!outcome.taken)
        return head + QStringLiteral("FAILED: ") + outcome.error;
    const QString time = QString::number(outcome.seconds, 'f', 2) + QStringLiteral(" s");
    return outcome.verdict.isEmpty() ? head + time
                                     : head + time + QStringLiteral(" DIFFERS: ") + outcome.verdict;
}

} // namespace

Taking takePictures(const Choice &choice, const QString &workDir, const Keeper &keep)
{
    Taking taking;
    taking.outcomes.resize(size_t(choice.shots.size()));
    // Indexes into choice.shots: with shot 1 of four skipped it holds 0, 2 and 3, so place 1 in
    // the queue writes to outcomes[2].
    std::vector<int> toTake;
    for (int i = 0; i < choice.shots.size(); ++i) {
        if (choice.shots.at(i).skipReason().isEmpty())
            toTake.push_back(i);
    }
    const QString ezxphone = choice.programDir + QStringLiteral("/ezxphone");
    QString problem;
    const QString programDir = workDir + QStringLiteral("/program");
    if (!choice.live
        && !makeProgramDir(choice.programDir, programDir, choice.extraSkins, &problem)) {
        for (const int index : toTake)
            taking.outcomes[size_t(index)].error = problem;
        return taking;
    }
    const PhoneKit kit { ezxphone, programDir + QStringLiteral("/sorbenix"), choice.phone,
        choice.programDir + QStringLiteral("/ezxsorbenixbackup.cfg"), choice.ownPhone,
        choice.profile, QLatin1String(Clock) };
    std::unique_ptr<LivePhone> live;
    if (choice.live) {
        live = std::make_unique<LivePhone>(
            ezxphone, workDir + QStringLiteral("/shot.png"), QLatin1String(Clock));
        if (!live->start(&problem)) {
            for (const int index : toTake)
                taking.outcomes[size_t(index)].error = problem;
            return taking;
        }
        std::signal(SIGINT, onInterrupt);
        std::signal(SIGTERM, onInterrupt);
    }

    // By default half the ideal thread count: 8 threads give 4 phones, cut to 2 for two shots, and
    // 1 thread gives 0, raised to 1. The inner max keeps the upper bound at 1 when nothing is to
    // be taken, as clamp requires.
    const int wanted = choice.jobs > 0 ? choice.jobs : QThread::idealThreadCount() / 2;
    taking.phones = choice.live ? 1 : std::clamp(wanted, 1, std::max(1, int(toTake.size())));
    Sim::printLine(
        QStringLiteral("gallery: %1 pictures of the phone at %2 on %3 %4")
            .arg(toTake.size())
            .arg(QLatin1String(Clock))
            .arg(taking.phones)
            .arg(choice.live ? QStringLiteral("running phone") : QStringLiteral("private phones")));
    QElapsedTimer wall;
    wall.start();
    std::atomic<size_t> next { 0 };
    int done = 0;
    QMutex printing;
    auto takeAll = [&] {
        for (size_t at = next++; at < toTake.size(); at = next++) {
            const int index = toTake[at];
            // The rest of the queue is drained without using the phone, so each remaining shot
            // still gets a reason.
            if (interrupted) {
                taking.outcomes[size_t(index)].error = QStringLiteral("interrupted");
                continue;
            }
            const Shot &shot = choice.shots.at(index);
            Outcome &outcome = taking.outcomes[size_t(index)];
            QElapsedTimer timer;
            timer.start();
            QImage image;
            // A null image means the attempt failed and is tried once more. A private phone is
            // built anew for that; the live one is used again.
            for (int attempt = 0; attempt < Attempts && image.isNull(); ++attempt) {
                if (live) {
                    image = live->take(shot, &outcome.error);
                } else {
                    GalleryPhone phone(kit, shot);
                    image = phone.take(&outcome.error);
                }
            }
            if (!image.isNull()) {
                // Drops what a failed first attempt left. It must come before keep, which sets an
                // error of its own when a write fails.
                outcome.error.clear();
                keep(shot, image, &outcome);
            }
            outcome.seconds = double(timer.elapsed()) / 1000;
            // The lock also covers the count, so the progress numbers appear in rising order.
            QMutexLocker lock(&printing);
            Sim::printLine(progressLine(++done, int(toTake.size()), shot, outcome));
        }
    };
    if (live) {
        takeAll();
    } else {
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < taking.phones; ++i) {
            threads.emplace_back(QThread::create(takeAll));
            threads.back()->start();
        }
        // The workers hold this function's locals by reference and fill taking, so all must end
        // before it returns.
        for (auto &thread : threads)
            thread->wait();
    }
    taking.seconds = double(wall.elapsed()) / 1000;
    return taking;
}

} // namespace Sim
