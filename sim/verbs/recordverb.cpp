// record: writes the running phone's session to a file until interrupted.

#include "argcodec.h"
#include "console.h"
#include "quitonsignal.h"
#include "sessionrecorder.h"
#include "verbs.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace Sim {

int runRecord(const QStringList &args)
{
    const QString verb = QStringLiteral("record");
    QString app = QStringLiteral("Sorbenix");
    bool force = false;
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

    // Always a file created anew, exclusively: --force takes the old name away first (a link
    // there goes, not what it points to), and a link planted meanwhile makes the open fail.
    QFile file(path);
    if (taken && !QFile::remove(path))
        return failure(verb, QStringLiteral("cannot replace %1: %2").arg(path, file.errorString()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(verb, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));

    QuitOnSignal quitOnSignal;
    SessionRecorder recorder(&file, app);
    bool failed = false;
    QObject::connect(&recorder, &SessionRecorder::failed, [&](const QString &reason) {
        printError(verb, QStringLiteral("cannot write %1: %2").arg(path, reason));
        failed = true;
        QCoreApplication::quit();
    });
    QString error;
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
