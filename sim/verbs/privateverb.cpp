// private [--root DIR] [--clock TIME] [--no-idle-screen|--no-serve] -- PROGRAM [ARG...]: runs a
// program on a private phone of its own, the way the gallery and a replay take their pictures,
// and stops the phone after it. Without the idle screen (or serve) the program starts its own,
// as a benchmark that measures them does, on the phone's bus.

#include "console.h"
#include "privatephone.h"
#include "quitonsignal.h"
#include "verbs.h"

#include <QCoreApplication>
#include <QProcess>

namespace Sim {

namespace {

struct Arguments
{
    QString root;
    QString clock;
    bool serve = true;
    bool idleScreen = true;
    QStringList command;
};

bool parse(const QString &verb, const QStringList &args, Arguments *parsed)
{
    const qsizetype dashes = args.indexOf(QStringLiteral("--"));
    if (dashes < 0 || dashes + 1 >= args.size()) {
        usageError(verb, QStringLiteral("needs -- and the program to run"));
        return false;
    }
    parsed->command = args.mid(dashes + 1);
    for (qsizetype i = 0; i < dashes; ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--no-idle-screen")) {
            parsed->idleScreen = false;
            continue;
        }
        if (arg == QLatin1String("--no-serve")) {
            parsed->serve = parsed->idleScreen = false;
            continue;
        }
        if (i + 1 >= dashes || args.at(i + 1).isEmpty()) {
            usageError(verb, QStringLiteral("%1 needs a value").arg(arg));
            return false;
        }
        if (arg == QLatin1String("--root")) {
            parsed->root = args.at(++i);
        } else if (arg == QLatin1String("--clock")) {
            parsed->clock = args.at(++i);
        } else {
            usageError(verb, QStringLiteral("unknown option '%1'").arg(arg));
            return false;
        }
    }
    return true;
}

} // namespace

int runPrivate(const QStringList &args)
{
    const QString verb = QStringLiteral("private");
    Arguments parsed;
    if (!parse(verb, args, &parsed))
        return ExitUsage;
    PrivatePhone::Options options;
    options.templateRoot = parsed.root;
    options.purpose = QStringLiteral("private");
    PrivatePhone phone(options);
    QString error;
    if (!phone.copy(&error) || !phone.startBus(&error))
        return failure(verb, error);
    // The clock is set before the idle screen reads it.
    if (!parsed.clock.isEmpty()) {
        QProcess clock;
        clock.setProcessEnvironment(phone.environment());
        clock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        clock.start(
            phone.ezxphone(), { QStringLiteral("clock"), QStringLiteral("set"), parsed.clock });
        if (!clock.waitForFinished(30000) || clock.exitStatus() != QProcess::NormalExit
            || clock.exitCode() != 0)
            return failure(verb, QStringLiteral("cannot set the clock to '%1'").arg(parsed.clock));
    }
    if ((parsed.serve && !phone.startServe(&error))
        || (parsed.idleScreen && !phone.startIdleScreen(&error)))
        return failure(verb, error);
    printError(verb, QStringLiteral("the phone is %1 on %2").arg(phone.root(), phone.busAddress()));
    // A program that watches the idle screen (a soak) finds it and what it prints.
    if (parsed.idleScreen) {
        QProcessEnvironment &extra = phone.options().extraEnvironment;
        extra.insert(QStringLiteral("EZX_IDLE_SCREEN_PID"),
            QString::number(phone.process(PrivatePhone::Child::IdleScreen).processId()));
        extra.insert(QStringLiteral("EZX_IDLE_SCREEN_ERRORS"),
            phone.scratchPath(QStringLiteral("idle.err")));
    }

    QuitOnSignal quitOnSignal;
    QProcess *program = phone.startProgram(
        parsed.command.first(), parsed.command.mid(1), PrivatePhone::Output::Forwarded);
    if (program->state() == QProcess::NotRunning)
        return failure(verb,
            QStringLiteral("cannot start %1: %2")
                .arg(parsed.command.first(), program->errorString()));
    QObject::connect(program, &QProcess::finished, [](int code, QProcess::ExitStatus status) {
        QCoreApplication::exit(status == QProcess::NormalExit ? code : int(ExitFailed));
    });
    const int status = QCoreApplication::exec();
    phone.stop();
    return status;
}

} // namespace Sim
