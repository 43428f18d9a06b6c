// theme, language and clock: the phone's setup, and the applications told of a change.

#include "console.h"
#include "platformchannels.h"
#include "themes.h"
#include "verbs.h"

#include "devicepath.h"
#include "phoneclock.h"
#include "qcopchannel.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Sim {

namespace {

// A path as the phone sees it; Ezx::devicePath turns it into the host's path before the file is
// opened.
constexpr char SystemFile[] = "/ezxlocal/download/appwrite/setup/ezx_system.cfg";
constexpr char SystemGroup[] = "SYS_SYSTEM_SET";
constexpr char LanguageKey[] = "LanguageType";
constexpr char LanguagesDir[] = "/languages/";
// Qt's letters: MM is the month and mm the minutes. The usage texts write the same shape as
// YYYY-MM-DD HH:MM:SS.
constexpr char ClockFormat[] = "yyyy-MM-dd HH:mm:ss";

// The names in a folder, for an error text.
QString listing(const QString &hostDir, QDir::Filters filters)
{
    // A folder that does not exist gives an empty list too, so the error text then says "none"
    // instead of failing itself.
    const QStringList names
        = QDir(hostDir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1String(", "));
}

} // namespace

// The name is checked before the bus, so a malformed name is reported as a usage error even when
// no bus runs. Themes::apply does the change itself; the rest only turns its outcome into an exit
// code.
int runTheme(const QStringList &args)
{
    const QString verb = QStringLiteral("theme");
    if (args.size() != 1)
        return usageError(verb, QStringLiteral("needs one theme NAME"));
    const QString &name = args.first();
    if (!Themes::isThemeName(name))
        return usageError(verb, QStringLiteral("'%1' is not a theme folder name").arg(name));
    if (!requireBus(verb))
        return ExitFailed;
    const Themes::Result result = Themes::apply(name);
    switch (result.outcome) {
    case Themes::Outcome::Applied:
        return ExitOk;
    // Both mean that the argument was wrong, so they end as usage errors; a change that failed for
    // another reason leaves the switch and is reported as a failure.
    case Themes::Outcome::BadName:
    case Themes::Outcome::NoSuchTheme:
        return usageError(verb, result.message);
    case Themes::Outcome::Failed:
        break;
    }
    return failure(verb, result.message);
}

int runLanguage(const QStringList &args)
{
    const QString verb = QStringLiteral("language");
    if (args.size() != 1)
        return usageError(verb, QStringLiteral("needs one language CODE (for example en-us)"));
    // Codes are like "en-us" or "zh-cn"; anything else could not name a language file.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // The code is joined to a folder path below. Since neither '/' nor '.' is allowed, "../x" is
    // turned away here.
    if (!code.match(args.first()).hasMatch())
        return usageError(verb,
            QStringLiteral("'%1' is not a language code (letters, digits, '-' and '_')")
                .arg(args.first()));
    // The idle screen finds its language files in its program directory, which the build
    // shares with the simulator.
    const QString languages = QCoreApplication::applicationDirPath() + QLatin1String(LanguagesDir);
    // The folder text already ends in '/', so "en-us" is looked up as languages/en-us, with no
    // suffix added. A folder of that name does not count.
    if (!QFileInfo(languages + args.first()).isFile())
        return usageError(verb,
            QStringLiteral("there is no language file %1 in %2 (languages there: %3)")
                .arg(args.first(), languages, listing(languages, QDir::Files)));
    if (!requireBus(verb))
        return ExitFailed;
    ZConfig settings(Ezx::devicePath(QLatin1String(SystemFile)));
    if (!settings.writeEntry(QLatin1String(SystemGroup), QLatin1String(LanguageKey), args.first()))
        return failure(verb, QStringLiteral("cannot write %1").arg(settings.path()));
    // The message carries no language code, so the setting has to be in the file before it goes
    // out; after a failed write nobody is told.
    Themes::tellEveryApplication("signalLanguageChange()");
    return ExitOk;
}

constexpr int MinYear = 1970;
constexpr int MaxYear = 9999;

// Needs no bus, unlike theme and language: it writes the phone state and sends no message from
// here.
int runClock(const QStringList &args)
{
    const QString verb = QStringLiteral("clock");
    // "real" must stand alone; "real --run" drops through to the usage error below.
    if (args.size() == 1 && args.first() == QLatin1String("real")) {
        if (!Ezx::PhoneClock::setReal())
            return failure(verb, QStringLiteral("cannot write the phone state"));
        return ExitOk;
    }
    if (args.isEmpty() || args.first() != QLatin1String("set"))
        return usageError(
            verb, QStringLiteral("needs set \"YYYY-MM-DD HH:MM:SS\" [--run] or real"));
    QStringList rest = args.mid(1);
    // --run may stand before or after the time, and repeats are dropped too. What is left must be
    // a single argument, so a time without quotes, which the shell splits into date and hour, is
    // refused by the size check.
    const bool run = rest.removeAll(QStringLiteral("--run")) > 0;
    if (rest.size() != 1)
        return usageError(verb, QStringLiteral("set needs one \"YYYY-MM-DD HH:MM:SS\""));
    // Impossible dates fail here as well as malformed ones: "2008-02-30 10:00:00" gives an invalid
    // instant and so a usage error.
    const QDateTime instant = QDateTime::fromString(rest.first(), QLatin1String(ClockFormat));
    if (!instant.isValid())
        return usageError(verb,
            QStringLiteral("'%1' is not a local time \"YYYY-MM-DD HH:MM:SS\"").arg(rest.first()));
    // A phone's clock starts at 1970; a four-digit year ends at 9999.
    const int year = instant.date().year();
    // Checked on the parsed date, since the pattern itself takes years before 1970: "1969-12-31
    // 23:59:59" parses and is refused here.
    if (year < MinYear || year > MaxYear)
        return usageError(verb,
            QStringLiteral("'%1': the year must be from %2 to %3")
                .arg(rest.first())
                .arg(MinYear)
                .arg(MaxYear));
    const auto mode = run ? Ezx::PhoneClock::Mode::Running : Ezx::PhoneClock::Mode::Frozen;
    if (!Ezx::PhoneClock::set(instant, mode))
        return failure(verb, QStringLiteral("cannot write the phone state"));
    return ExitOk;
}

} // namespace Sim
