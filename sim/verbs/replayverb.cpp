// replay: plays a recorded session on a phone of its own, or on the running one, and says
// where the idle screen's answers differ from the recording.

#include "console.h"
#include "phonefinder.h"
#include "phoneprofile.h"
#include "phonesnapshot.h"
#include "privatephone.h"
#include "profile.h"
#include "profilefacts.h"
#include "quitonsignal.h"
#include "sessiondiff.h"
#include "sessionreplay.h"
#include "verbs.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Sim {

namespace {

constexpr qint64 MaxSessionBytes = 16 * 1024 * 1024;
constexpr double MinSpeed = 0.01;
constexpr double MaxSpeed = 1000.0;
constexpr qint64 MaxToleranceMs = 600000;
// Keeps the conversion to milliseconds in range: 1e9 s times 1000 is 1e12, which a 64-bit integer
// holds easily.
constexpr double MaxSeconds = 1e9;

// What parse() hands over once it has checked it. root stays empty unless --root was given, and it
// is never set together with live. An options.speed without a value stands for
// --as-fast-as-possible, and report() then compares without times.
struct Arguments
{
    QString file;
    ReplayOptions options;
    QString root;
    bool live = false;
};

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The command line, or nullopt with the usage error printed.
std::optional<Arguments> parse(const QString &verb, const QStringList &args)
{
    Arguments parsed;
    bool fast = false;
    bool speedGiven = false;
    QStringList operands;
    // Reads the argument after i without moving i. Callers pass i++, so the message names the
    // option while i ends on its value, which the loop's own ++i then steps over. Whatever follows
    // is taken, even another option: in "--speed --live" the text is "--live", which number()
    // refuses.
    const auto value = [&](qsizetype i, const char *what) -> std::optional<QString> {
        if (i + 1 < args.size())
            return args.at(i + 1);
        usageError(verb, QStringLiteral("%1 needs %2").arg(args.at(i), QLatin1String(what)));
        return std::nullopt;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--speed")) {
            const std::optional<QString> text = value(i++, "a number N");
            if (!text)
                return std::nullopt;
            const std::optional<double> speed = number(*text);
            if (!speed || *speed < MinSpeed || *speed > MaxSpeed) {
                usageError(verb,
                    QStringLiteral("--speed needs a number from %1 to %2, not '%3'")
                        .arg(MinSpeed)
                        .arg(MaxSpeed)
                        .arg(*text));
                return std::nullopt;
            }
            parsed.options.speed = *speed;
            speedGiven = true;
        } else if (arg == QLatin1String("--as-fast-as-possible")) {
            fast = true;
        } else if (arg == QLatin1String("--tolerance")) {
            const std::optional<QString> text = value(i++, "a time in ms");
            if (!text)
                return std::nullopt;
            bool ok = false;
            const qint64 ms = text->toLongLong(&ok);
            // 0 is allowed and a fraction is not: toLongLong() fails on "1.5".
            if (!ok || ms < 0 || ms > MaxToleranceMs) {
                usageError(verb,
                    QStringLiteral("--tolerance needs a time in ms from 0 to %1")
                        .arg(MaxToleranceMs));
                return std::nullopt;
            }
            parsed.options.toleranceMs = ms;
        } else if (arg == QLatin1String("--root")) {
            const std::optional<QString> text = value(i++, "a phone folder DIR");
            if (!text)
                return std::nullopt;
            // A copy of the whole host (its /proc too) would fill the disk.
            const QString absolute = QFileInfo(*text).absoluteFilePath();
            if (const QString why = phoneFolderProblem(absolute); !why.isEmpty()) {
                usageError(verb, QStringLiteral("--root: %1").arg(why));
                return std::nullopt;
            }
            parsed.root = QFileInfo(*text).absoluteFilePath();
        } else if (arg == QLatin1String("--live")) {
            parsed.live = true;
        } else if (arg == QLatin1String("--screenshot-at")) {
            // This option takes two values, so value() does not fit. Both must be there before
            // either is read: with the option at i, the time is at i + 1 and the file at i + 2.
            if (i + 2 >= args.size()) {
                usageError(
                    verb, QStringLiteral("--screenshot-at needs a time T in seconds and a FILE"));
                return std::nullopt;
            }
            const std::optional<double> seconds = number(args.at(i + 1));
            if (!seconds || *seconds < 0 || *seconds > MaxSeconds) {
                usageError(verb,
                    QStringLiteral("--screenshot-at needs a time in seconds, not '%1'")
                        .arg(args.at(i + 1)));
                return std::nullopt;
            }
            const QFileInfo file(args.at(i + 2));
            if (args.at(i + 2).isEmpty() || !QFileInfo(file.absolutePath()).isDir()
                || file.isDir()) {
                usageError(verb,
                    QStringLiteral("--screenshot-at needs a FILE in a folder that exists, not '%1'")
                        .arg(args.at(i + 2)));
                return std::nullopt;
            }
            // Given again, the option adds a picture, whereas a repeated --speed or --tolerance
            // replaces the earlier value. A time of 1.5 becomes 1500 ms.
            parsed.options.screenshots
                << ReplayOptions::Screenshot { std::llround(*seconds * 1000.0),
                       file.absoluteFilePath() };
            i += 2;
        } else if (arg.startsWith(QLatin1String("--"))) {
            usageError(verb, QStringLiteral("unknown option '%1'").arg(arg));
            return std::nullopt;
        } else {
            // Only a leading "--" marks an option, so "-x" counts as a file name.
            operands << arg;
        }
    }
    if (operands.size() != 1 || operands.first().isEmpty()) {
        usageError(verb, QStringLiteral("needs one session FILE"));
        return std::nullopt;
    }
    // Tested after the loop, so that the two options exclude each other in whichever order they
    // were given.
    if (fast && speedGiven) {
        usageError(verb, QStringLiteral("give --speed or --as-fast-as-possible, not both"));
        return std::nullopt;
    }
    if (parsed.live && !parsed.root.isEmpty()) {
        usageError(verb, QStringLiteral("--live replays on the running phone: it takes no --root"));
        return std::nullopt;
    }
    if (fast)
        parsed.options.speed.reset();
    // The options may come in any order of time; the list leaves here with the earliest first.
    // Being stable, the sort keeps pictures for the same millisecond in command-line order.
    std::stable_sort(parsed.options.screenshots.begin(), parsed.options.screenshots.end(),
        [](const ReplayOptions::Screenshot &a, const ReplayOptions::Screenshot &b) {
            return a.ms < b.ms;
        });
    parsed.file = operands.first();
    return parsed;
}

// The session of the file; nullopt with the reason printed (exit 2).
std::optional<Session> load(const QString &verb, const QString &path)
{
    const QFileInfo info(path);
    // Prints the reason and yields nullopt, so that each check below can refuse the file in one
    // return.
    const auto bad = [&](const QString &reason) {
        printError(verb, QStringLiteral("%1: %2").arg(path, reason));
        return std::nullopt;
    };
    if (!info.exists())
        return bad(QStringLiteral("there is no such file"));
    // Only a regular file: a FIFO or a device could block the read for ever.
    if (!info.isFile())
        return bad(QStringLiteral("not a file"));
    if (info.size() > MaxSessionBytes)
        return bad(QStringLiteral("larger than %1 MiB: not a session").arg(MaxSessionBytes >> 20));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return bad(file.errorString());
    // The read has a bound of its own, because the file may have grown since its size was checked:
    // no more than 16777217 bytes are held.
    const QByteArray bytes = file.read(MaxSessionBytes + 1);
    SessionError error;
    const Session session = readSession(bytes, &error);
    // Failure shows in error.line, not in the session returned: a line number above 0 means that
    // the session must not be used.
    if (error.line > 0)
        return bad(QStringLiteral("line %1: %2").arg(error.line).arg(error.reason));
    return session;
}

QString appChannel(const QString &app)
{
    return QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + app;
}

QString counted(qsizetype n, const char *thing)
{
    // Adds an "s" for every count but one: 1 gives "1 difference", 0 gives "0 differences".
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(thing)).arg(n == 1 ? "" : "s");
}

// What the replay found: the differences on standard output, the rest on standard error.
int report(const QString &verb, const SessionReplay &replay, const ReplayOptions &options)
{
    // Stays empty when no speed is set: a replay that does not keep the recording's pace has no
    // times to compare, and the closing line then leaves out "and in time".
    std::optional<Timing> timing;
    if (options.speed)
        timing = Timing { *options.speed, options.toleranceMs };
    const QList<SaidMessage> recorded = replay.recorded();
    const QList<Difference> differences = compareSaid(recorded, replay.replayed(), timing);
    for (const QString &note : replay.notes())
        printError(verb, note);
    for (const Difference &difference : differences)
        printLine(describeDifference(difference));
    for (const QString &problem : replay.problems())
        printError(verb, problem);
    if (differences.isEmpty()) {
        printLine(QStringLiteral("no difference: the idle screen said the %1 in the same "
                                 "order%2")
                      .arg(counted(recorded.size(), "recorded message"))
                      .arg(timing ? QStringLiteral(" and in time") : QString()));
    } else {
        printLine(QStringLiteral("%1 from the %2 of the idle screen")
                      .arg(counted(differences.size(), "difference"),
                          counted(recorded.size(), "recorded message")));
    }
    // Notes leave the exit code alone, but a problem fails the run even when no answer differs.
    // The line "no difference" can therefore go together with ExitFailed.
    return differences.isEmpty() && replay.problems().isEmpty() ? ExitOk : ExitFailed;
}

int play(const QString &verb, SessionReplay &replay, const ReplayOptions &options)
{
    QuitOnSignal quitOnSignal;
    // Tells the two ways out of exec() apart. Only the replay's own end sets it; a quit by SIGINT
    // or SIGTERM leaves it false, and play() then fails without comparing a session that was
    // played in part.
    bool finished = false;
    QObject::connect(&replay, &SessionReplay::finished, [&] {
        finished = true;
        QCoreApplication::quit();
    });
    QString error;
    if (!replay.start(&error))
        return failure(verb, error);
    QCoreApplication::exec();
    if (!finished)
        return failure(verb, QStringLiteral("interrupted"));
    return report(verb, replay, options);
}

} // namespace

// Checks the command line and loads the session before it touches a phone; a failure in either
// gives ExitUsage. Then it takes one of two ways: --live plays on the phone that runs already, and
// otherwise a private copy of a template phone is made, given the recorded state and started. Both
// end in play(), whose result is the exit code.
int runReplay(const QStringList &args)
{
    const QString verb = QStringLiteral("replay");
    const std::optional<Arguments> parsed = parse(verb, args);
    if (!parsed)
        return ExitUsage;
    const std::optional<Session> session = load(verb, parsed->file);
    if (!session)
        return ExitUsage;
    // A notice only: the replay goes on, and the exit code does not change.
    if (session->version != programVersion())
        printError(verb,
            QStringLiteral("%1 was recorded by version %2; this is version %3, so answers may "
                           "differ for that reason")
                .arg(parsed->file, session->version, programVersion()));

    if (parsed->live) {
        if (!findPhone(verb, true) || !requireBus(verb))
            return ExitFailed;
        // Asked before anything is played: without a listener on this channel, nobody would be
        // there to answer the replay.
        if (!QCopChannel::isRegistered(appChannel(session->app)))
            return failure(verb,
                QStringLiteral("nothing answers on %1: is %2 running?")
                    .arg(appChannel(session->app), session->app));
        // The running phone is compared and left as it is. Differences in its state or setup are
        // printed as a hint to why answers may differ, and the replay starts all the same.
        const QStringList differ = PhoneSnapshot::read().differencesFrom(session->header);
        if (!differ.isEmpty())
            printError(verb,
                QStringLiteral("the running phone is not reset; it differs from the recording's "
                               "start in: %1")
                    .arg(differ.join(QLatin1String(", "))));
        if (const std::optional<Profile> recorded = profileOf(*session)) {
            Profile running;
            QString error;
            // A profile that cannot be read only skips this comparison; its error is not printed
            // and does not stop the replay.
            if (readPhoneProfile(currentPhone(), false, &running, &error)) {
                const QStringList setup = profileDifferences(*recorded, running);
                if (!setup.isEmpty())
                    printError(verb,
                        QStringLiteral("the running phone's setup differs from the recording's: %1")
                            .arg(setup.join(QLatin1String("; "))));
            }
        }
        ReplayOptions options = parsed->options;
        SessionReplay replay(*session, options);
        return play(verb, replay, options);
    }

    const QString templateRoot = parsed->root.isEmpty() ? PrivatePhone::demoPhone() : parsed->root;
    if (templateRoot.isEmpty())
        return failure(verb,
            QStringLiteral(
                "no demo phone beside ezxphone (share/sorbenix/phone); give --root DIR"));
    PrivatePhone::Options phoneOptions;
    phoneOptions.templateRoot = templateRoot;
    phoneOptions.appName = session->app;
    phoneOptions.adopt = true;
    phoneOptions.purpose = QStringLiteral("replay");
    PrivatePhone phone(phoneOptions);
    QString error;
    // The recording's starting state is written into the copy before any program reads it.
    const auto seed = [&] {
        if (!phone.copy(&error))
            return false;
        for (const SessionLine &line : session->header) {
            if (!applySetting(line, &error))
                return false;
        }
        // The recording phone's setup over the template's own.
        const std::optional<Profile> profile = profileOf(*session);
        // A session without a profile is no failure: the copy then keeps the template's setup.
        if (!profile)
            return true;
        RestoreResult restored;
        if (!restoreProfile(*profile, currentPhone(), &restored, &error))
            return false;
        // Notes from the restore are passed on to the user but do not fail the seeding.
        for (const QString &note : restored.notes)
            printError(verb, note);
        return true;
    };
    // The order matters, and || stops at the first step that fails, so error holds that step's
    // reason: the copy is filled before the bus and serve start on it.
    if (!seed() || !phone.startBus(&error) || !phone.startServe(&error))
        return failure(verb, error);
    ReplayOptions options = parsed->options;
    SessionReplay replay(*session, options);
    // Has to come before startIdleScreen(): what the idle screen says while it starts could be
    // missed if the replay began to listen afterwards.
    replay.listenAsAtTheStart();
    if (!phone.startIdleScreen(&error))
        return failure(verb, error);
    // Connected once the start has succeeded, since a failed start is reported just above. From
    // here on, the replay is told when the idle screen ends.
    QObject::connect(
        &phone, &PrivatePhone::idleScreenEnded, &replay, &SessionReplay::idleScreenEnded);
    // The replay's receivers go before the phone's bus does.
    return play(verb, replay, options);
}

} // namespace Sim
