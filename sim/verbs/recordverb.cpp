// record: writes the running phone's session to a file until interrupted, from the idle
// screen's start-up state.

#include "argcodec.h"
#include "channelowners.h"
#include "console.h"
#include "quitonsignal.h"
#include "screengrab.h"
#include "sessionrecorder.h"
#include "verbs.h"

#include "platformchannels.h"
#include "qcopchannel.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace Sim {

namespace {

// A sanitizer build on a busy machine takes its time to start the idle screen.
constexpr int StartMs = 30000;
constexpr int PollMs = 20;

// Lets events run until done() holds; false when ms passed first.
template<typename Done> bool waitUntil(Done done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, PollMs);
        QThread::msleep(PollMs);
    }
    return true;
}

// Waits until the idle screen has handled what it was sent: it draws a picture on request
// after the messages before the request.
bool handled(const QString &app, QString *error)
{
    if (ScreenGrab::grab(app, StartMs))
        return true;
    *error = QStringLiteral("%1 did not answer: it is not at its start-up state").arg(app);
    return false;
}

// Asks the idle screen to come back to the state it starts in: the highlight, the bar and
// the notes as at start-up, the settings read again.
bool reset(const QString &app, QString *error)
{
    QCopChannel::send(QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + app, "reset()");
    return handled(app, error);
}

// Asks the idle screen to start itself again, as the same process (so that ./run, which waits
// for it, goes on), and waits until the new start holds its channel and draws.
bool restart(const QString &app, QString *error)
{
    const QString channel = QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + app;
    ChannelOwners owners;
    if (!owners.start()) {
        *error = QStringLiteral("cannot follow the channels on the session bus");
        return false;
    }
    const QString before = owners.ownerOf(channel);
    QCopChannel::send(channel, "restart()");
    flushBus();
    const auto started = [&] {
        const QString now = owners.ownerOf(channel);
        return !now.isEmpty() && now != before;
    };
    if (!waitUntil(started, StartMs)) {
        *error = QStringLiteral("%1 did not start again").arg(app);
        return false;
    }
    return handled(app, error);
}

} // namespace

int runRecord(const QStringList &args)
{
    const QString verb = QStringLiteral("record");
    QString app = QStringLiteral("Sorbenix");
    bool force = false;
    bool restarting = false;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--app")) {
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty())
                return usageError(verb, QStringLiteral("--app needs an application NAME"));
            if (const std::optional<QString> problem = appNameProblem(args.at(i + 1)))
                return usageError(verb, *problem);
            app = args.at(++i);
        } else if (arg == QLatin1String("--force")) {
            force = true;
        } else if (arg == QLatin1String("--restart")) {
            restarting = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usageError(verb, QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            operands << arg;
        }
    }
    if (operands.size() != 1 || operands.first().isEmpty())
        return usageError(verb, QStringLiteral("needs one FILE to write the session to"));
    const QFileInfo info(operands.first());
    const QString path = info.absoluteFilePath();
    if (!QFileInfo(info.absolutePath()).isDir())
        return usageError(verb, QStringLiteral("there is no folder %1").arg(info.absolutePath()));
    if (info.isDir())
        return usageError(verb, QStringLiteral("%1 is a folder").arg(path));
    const bool taken = info.exists() || info.isSymLink();
    if (taken && !force)
        return usageError(verb,
            QStringLiteral("%1 exists: choose another name, or give --force to write over it")
                .arg(path));
    if (!requireBus(verb))
        return ExitFailed;
    const QString channel = QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + app;
    if (!QCopChannel::isRegistered(channel))
        return failure(
            verb, QStringLiteral("nothing answers on %1: is %2 running?").arg(channel, app));

    // A known start, so that a replay starts where the recording did.
    QString error;
    if (restarting ? !restart(app, &error) : !reset(app, &error)) {
        return failure(verb, error);
    }
    printError(verb,
        restarting ? QStringLiteral("restarted %1: the recording starts as it starts").arg(app)
                   : QStringLiteral("asked %1 to return to its start-up state (--restart "
                                    "restarts it instead)")
                         .arg(app));

    // Always a file created anew, exclusively: --force takes the old name away first (a link
    // there goes, not what it points to), and a link planted meanwhile makes the open fail.
    QFile file(path);
    if (taken && !QFile::remove(path))
        return failure(verb, QStringLiteral("cannot replace %1: %2").arg(path, file.errorString()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(verb, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));

    QuitOnSignal quitOnSignal;
    SessionRecorder recorder(&file, app);
    recorder.setStartState(restarting ? QStringLiteral("restarted") : QStringLiteral("reset"));
    bool failed = false;
    QObject::connect(&recorder, &SessionRecorder::failed, [&](const QString &reason) {
        printError(verb, QStringLiteral("cannot write %1: %2").arg(path, reason));
        failed = true;
        QCoreApplication::quit();
    });
    if (!recorder.start(&error))
        return failure(verb, error);
    printError(verb, QStringLiteral("recording to %1; Ctrl-C ends it").arg(path));
    QCoreApplication::exec();
    recorder.finish();
    if (failed)
        return ExitFailed;
    printError(
        verb, QStringLiteral("%1 messages recorded in %2").arg(recorder.messageCount()).arg(path));
    return ExitOk;
}

} // namespace Sim
