#pragma once
// What every benchmark program does the same way, in plain Qt, so that a baseline built from
// plain Qt shares it too: running what a step left queued, copying a phone, and callgrind's
// markers (without valgrind's header a benchmark still measures times).

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

namespace BenchSupport {

// Runs what the step left queued (posted events, deferred deletes, timers due now) until the
// event loop has nothing more to do.
inline void settle()
{
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            return;
    }
}

// Copies a tree; links (the demo phone's proc) are copied as links to the same place.
inline bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            if (!QFile::link(info.symLinkTarget(), target))
                return false;
        } else if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QDir().mkpath(QFileInfo(target).absolutePath())
            || !QFile::copy(info.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// The environment a benchmark's desktop runs in: the phone copied to phoneRoot, the program
// named as the idle screen, off-screen unless told otherwise, and no trace lines (they would
// measure the terminal). Before the application object.
inline void usePhone(const QString &phoneRoot)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qputenv("EZX_ROOT", phoneRoot.toUtf8());
    qputenv("EZX_APP_NAME", "Sorbenix");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace BenchSupport
