// theme, language and clock: the phone's setup, and the applications told of a change.

#include "console.h"
#include "phoneverbs.h"
#include "platformchannels.h"

#include "currenttheme.h"
#include "devicepath.h"
#include "phoneclock.h"
#include "qcopchannel.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Sim {

namespace {

constexpr const char *ThemeFile = Ezx::Theme::SettingsFile;
constexpr const char *ThemeGroup = Ezx::Theme::Group;
constexpr const char *ThemeKey = Ezx::Theme::Key;
constexpr char SystemFile[] = "/ezxlocal/download/appwrite/setup/ezx_system.cfg";
constexpr char SystemGroup[] = "SYS_SYSTEM_SET";
constexpr char LanguageKey[] = "LanguageType";
constexpr char LanguagesDir[] = "/languages/";
constexpr char ClockFormat[] = "yyyy-MM-dd HH:mm:ss";

// Called only after the setting was written, so that an application that reads it again on this
// message finds the new value. The message carries no data; its name says what changed.
void tellEveryApplication(const QByteArray &msg)
{
    for (const QString &channel : listeningPlatformChannels())
        QCopChannel::send(channel, msg);
    flushBus();
}

// Line breaks and tabs are among these characters; in a theme name they would go into the settings
// file as part of the value.
bool hasControlCharacter(const QString &text)
{
    return std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The names in a folder, for an error text.
QString listing(const QString &hostDir, QDir::Filters filters)
{
    const QStringList names
        = QDir(hostDir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1String(", "));
}

} // namespace

int runTheme(const QStringList &args)
{
    const QString verb = QStringLiteral("theme");
    if (args.size() != 1)
        return usageError(verb, QStringLiteral("needs one theme NAME"));
    const QString &name = args.first();
    // A name, not a path: the theme must stay beside the current one.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1String("..")) || hasControlCharacter(name))
        return usageError(verb, QStringLiteral("'%1' is not a theme folder name").arg(name));
    // Checked before anything is written: without the bus the setting stays as it was, instead of
    // changing with no application told.
    if (!requireBus(verb))
        return ExitFailed;

    ZConfig settings(Ezx::devicePath(QLatin1String(ThemeFile)));
    const QString group = QLatin1String(ThemeGroup);
    const QString current = settings.readEntry(group, QLatin1String(ThemeKey));
    QString trimmed = current;
    // Takes off all trailing slashes but leaves a lone "/". For "/a/themes/Blue/" this gives
    // "/a/themes/Blue", the parent "/a/themes/", and with the name Red the new value
    // "/a/themes/Red/", its slash put back below.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    // The current value is the only source for the themes' folder, so without a slash in it there
    // is no place to look. This is a failure and not a usage error, since no other argument would
    // help.
    if (trimmed.isEmpty() || slash < 0)
        return failure(verb,
            QStringLiteral("no current theme folder in %1 (%2/%3 = '%4')")
                .arg(QLatin1String(ThemeFile), group, QLatin1String(ThemeKey), current));
    const QString parent = trimmed.left(slash + 1);
    QString chosen = parent + name;
    // The check goes through devicePath() to the folder on this machine, while the value written
    // stays the phone's own path.
    if (!QFileInfo(Ezx::devicePath(chosen)).isDir())
        return usageError(verb,
            QStringLiteral("there is no theme %1 in %2 (themes there: %3)")
                .arg(name, parent, listing(Ezx::devicePath(parent), QDir::Dirs)));
    // The value keeps the form of the one it replaces.
    if (current.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    if (!settings.writeEntry(group, QLatin1String(ThemeKey), chosen))
        return failure(verb, QStringLiteral("cannot write %1").arg(settings.path()));
    tellEveryApplication("signalThemeChange()");
    return ExitOk;
}

int runLanguage(const QStringList &args)
{
    const QString verb = QStringLiteral("language");
    if (args.size() != 1)
        return usageError(verb, QStringLiteral("needs one language CODE (for example en-us)"));
    // Codes are like "en-us" or "zh-cn"; anything else could not name a language file.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // The pattern has no '/' and no '.', so the path joined below cannot lead out of the languages
    // folder.
    if (!code.match(args.first()).hasMatch())
        return usageError(verb,
            QStringLiteral("'%1' is not a language code (letters, digits, '-' and '_')")
                .arg(args.first()));
    // The idle screen finds its language files in its program directory, which the build
    // shares with the simulator.
    const QString languages = QCoreApplication::applicationDirPath() + QLatin1String(LanguagesDir);
    if (!QFileInfo(languages + args.first()).isFile())
        return usageError(verb,
            QStringLiteral("there is no language file %1 in %2 (languages there: %3)")
                .arg(args.first(), languages, listing(languages, QDir::Files)));
    // Comes after the checks of the argument, so a wrong code is reported even without a bus, and
    // before the write, so the language does not change with nobody told.
    if (!requireBus(verb))
        return ExitFailed;
    ZConfig settings(Ezx::devicePath(QLatin1String(SystemFile)));
    if (!settings.writeEntry(QLatin1String(SystemGroup), QLatin1String(LanguageKey), args.first()))
        return failure(verb, QStringLiteral("cannot write %1").arg(settings.path()));
    tellEveryApplication("signalLanguageChange()");
    return ExitOk;
}

constexpr int MinYear = 1970;
constexpr int MaxYear = 9999;

// Unlike theme and language, this verb needs no bus and sends no message: the whole change is what
// PhoneClock writes. A second word after "real" is not ignored but falls through to the usage
// error.
int runClock(const QStringList &args)
{
    const QString verb = QStringLiteral("clock");
    if (args.size() == 1 && args.first() == QLatin1String("real")) {
        if (!Ezx::PhoneClock::setReal())
            return failure(verb, QStringLiteral("cannot write the phone state"));
        return ExitOk;
    }
    if (args.isEmpty() || args.first() != QLatin1String("set"))
        return usageError(
            verb, QStringLiteral("needs set \"YYYY-MM-DD HH:MM:SS\" [--run] or real"));
    QStringList rest = args.mid(1);
    // The option may stand before or after the time, and repeating it changes nothing, as all
    // copies are removed and only their presence counts.
    const bool run = rest.removeAll(QStringLiteral("--run")) > 0;
    // Date and time must be one quoted argument. Without the quotes the shell passes two, and this
    // check refuses them.
    if (rest.size() != 1)
        return usageError(verb, QStringLiteral("set needs one \"YYYY-MM-DD HH:MM:SS\""));
    // The result is in local time. A date that does not exist, such as 2023-02-30, gives an
    // invalid value and is refused below.
    const QDateTime instant = QDateTime::fromString(rest.first(), QLatin1String(ClockFormat));
    if (!instant.isValid())
        return usageError(verb,
            QStringLiteral("'%1' is not a local time \"YYYY-MM-DD HH:MM:SS\"").arg(rest.first()));
    // A phone's clock starts at 1970; a four-digit year ends at 9999.
    const int year = instant.date().year();
    // The format alone would let a year such as 1969 through, so the range is checked separately;
    // both limits are themselves allowed.
    if (year < MinYear || year > MaxYear)
        return usageError(verb,
            QStringLiteral("'%1': the year must be from %2 to %3")
                .arg(rest.first())
                .arg(MinYear)
                .arg(MaxYear));
    // Without --run the clock stands still at the given time.
    const auto mode = run ? Ezx::PhoneClock::Mode::Running : Ezx::PhoneClock::Mode::Frozen;
    if (!Ezx::PhoneClock::set(instant, mode))
        return failure(verb, QStringLiteral("cannot write the phone state"));
    return ExitOk;
}

} // namespace Sim
