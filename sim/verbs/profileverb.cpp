// profile: a phone's idle-screen setup saved to a file, restored from one, compared and shown.

#include "console.h"
#include "phonefinder.h"
#include "phoneprofile.h"
#include "profilefacts.h"
#include "themes.h"
#include "verbs.h"

#include "devicefile.h"
#include "qcopchannel.h"
#include "wirenames.h"

#include <QDBusConnection>
#include <QFileInfo>

#include <optional>

namespace Sim {

namespace {

// The size cap load() hands to DeviceFile::read. The shift by 20 in its error message turns it
// back into 64, so the text follows a change here as long as the cap stays a whole number of MiB.
constexpr qint64 MaxProfileBytes = 64 * 1024 * 1024;
// The operand that stands for the running phone rather than a file.
constexpr char PhoneOperand[] = "phone";
// Joined to ApplicationChannelPrefix in tellRunningPhone() to make the channel that gets
// "reload()".
constexpr char IdleScreen[] = "Sorbenix";

// The profile of a file; nullopt with the reason printed (a bad file: exit 2).
std::optional<Profile> load(const QString &verb, const QString &path)
{
    // Prints the path with the reason and gives nullopt, so each failure below is a single return.
    const auto bad = [&](const QString &reason) -> std::optional<Profile> {
        printError(verb, QStringLiteral("%1: %2").arg(path, reason));
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return bad(QStringLiteral("there is no such file"));
    QByteArray bytes;
    switch (Ezx::DeviceFile::read(info.absoluteFilePath(), bytes, MaxProfileBytes)) {
    case Ezx::DeviceFile::Status::Ok:
        break;
    // exists() has already held for this path, so Missing is reported as something other than a
    // plain file, not as an absent one.
    case Ezx::DeviceFile::Status::Missing:
        return bad(QStringLiteral("not a file"));
    case Ezx::DeviceFile::Status::Failed:
        return bad(
            QStringLiteral("cannot be read, or larger than %1 MiB").arg(MaxProfileBytes >> 20));
    }
    ProfileError error;
    const Profile profile = readProfile(bytes, &error);
    // Success is judged by the line number, not by the returned profile: a line above 0 means the
    // parse failed there and the result is dropped.
    if (error.line > 0)
        return bad(QStringLiteral("line %1: %2").arg(error.line).arg(error.reason));
    return profile;
}

// The running phone's profile; nullopt with the reason printed.
std::optional<Profile> phoneProfile(const QString &verb, bool withSkin)
{
    // This comes before currentPhone() is used. restore() relies on it too, as it calls
    // currentPhone() only after phoneProfile() has succeeded.
    if (!findPhone(verb, true))
        return std::nullopt;
    Profile profile;
    QString error;
    if (!readPhoneProfile(currentPhone(), withSkin, &profile, &error)) {
        printError(verb, error);
        return std::nullopt;
    }
    return profile;
}

// A side of a comparison: the running phone or a file. The exit code when it cannot be had.
std::optional<Profile> side(const QString &verb, const QString &operand, int *exit)
{
    // Only the exact word is the phone; a file of that name can still be given as "./phone". The
    // exit code is set before the attempt, so it means something only when nullopt comes back.
    if (operand == QLatin1String(PhoneOperand)) {
        *exit = ExitFailed;
        return phoneProfile(verb, false);
    }
    *exit = ExitUsage;
    return load(verb, operand);
}

// Options may stand before or after FILE. Anything starting with "--" is taken as an option, so
// such a file name needs a folder in front, as in "./--name". The target is checked in full before
// the phone is read.
int save(const QString &verb, const QStringList &args)
{
    bool withSkin = false;
    bool force = false;
    QStringList operands;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--with-skin"))
            withSkin = true;
        else if (arg == QLatin1String("--force"))
            force = true;
        else if (arg.startsWith(QLatin1String("--")))
            return usageError(verb, QStringLiteral("unknown option '%1'").arg(arg));
        else
            operands << arg;
    }
    if (operands.size() != 1 || operands.first().isEmpty())
        return usageError(verb, QStringLiteral("save needs one FILE to write the profile to"));
    const QFileInfo info(operands.first());
    if (!QFileInfo(info.absolutePath()).isDir())
        return usageError(verb, QStringLiteral("there is no folder %1").arg(info.absolutePath()));
    // Tested ahead of the --force check, so a folder is refused even with --force.
    if (info.isDir())
        return usageError(verb, QStringLiteral("%1 is a folder").arg(info.absoluteFilePath()));
    if (info.exists() && !force)
        return usageError(verb,
            QStringLiteral("%1 exists: choose another name, or give --force to write over it")
                .arg(info.absoluteFilePath()));
    const std::optional<Profile> profile = phoneProfile(verb, withSkin);
    if (!profile)
        return ExitFailed;
    QString error;
    if (!Ezx::DeviceFile::replace(info.absoluteFilePath(), formatProfile(*profile), false, &error))
        return failure(
            verb, QStringLiteral("cannot write %1: %2").arg(info.absoluteFilePath(), error));
    return ExitOk;
}

// The running programs follow a restore as they follow the theme and language verbs and an
// edit of the idle screen's files.
void tellRunningPhone(const RestoreResult &result)
{
    // Without a session bus there is no one to tell, and the restore still counts as done.
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    if (result.themeChanged)
        Themes::tellEveryApplication("signalThemeChange()");
    if (result.languageChanged)
        Themes::tellEveryApplication("signalLanguageChange()");
    const QString channel
        = QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + QLatin1String(IdleScreen);
    // Sent whether or not the theme or language changed, but only while the idle screen's channel
    // is registered.
    if (QCopChannel::isRegistered(channel))
        QCopChannel::send(channel, "reload()");
    flushBus();
}

// The file is parsed before the phone is looked for, so a bad profile ends with ExitUsage and
// changes nothing. The phone is then read before and after the restore, and the two readings give
// the printed changes.
int restore(const QString &verb, const QStringList &args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usageError(verb, QStringLiteral("restore needs one profile FILE"));
    const std::optional<Profile> profile = load(verb, args.first());
    if (!profile)
        return ExitUsage;
    const std::optional<Profile> before = phoneProfile(verb, false);
    if (!before)
        return ExitFailed;
    RestoreResult result;
    QString error;
    if (!restoreProfile(*profile, currentPhone(), &result, &error))
        return failure(verb, error);
    for (const QString &note : result.notes)
        printError(verb, note);
    tellRunningPhone(result);
    Profile after;
    // Read back from the phone rather than taken from the file, so the list shows what really
    // changed. A failure here comes after the restore was made and announced, so ExitFailed does
    // not mean an untouched phone.
    if (!readPhoneProfile(currentPhone(), false, &after, &error))
        return failure(verb, error);
    const QStringList changes = profileDifferences(*before, after);
    for (const QString &line : changes)
        printLine(line);
    printError(verb,
        changes.isEmpty() ? QStringLiteral("the phone already had this setup")
                          : QStringLiteral("%1 restored").arg(args.first()));
    return ExitOk;
}

// Side A is read first, and B is not tried when A fails. Exit codes: ExitOk for no differences,
// ExitFailed for differences or an unreadable phone, ExitUsage for a bad file.
int diff(const QString &verb, const QStringList &args)
{
    if (args.size() != 2)
        return usageError(
            verb, QStringLiteral("diff needs two sides A B, each a profile FILE or 'phone'"));
    int exit = ExitOk;
    const std::optional<Profile> a = side(verb, args.at(0), &exit);
    if (!a)
        return exit;
    const std::optional<Profile> b = side(verb, args.at(1), &exit);
    if (!b)
        return exit;
    const QStringList lines = profileDifferences(*a, *b);
    for (const QString &line : lines)
        printLine(line);
    // Worked out afresh, since side() leaves a failure code in exit even when it succeeds.
    return lines.isEmpty() ? ExitOk : ExitFailed;
}

int show(const QString &verb, const QStringList &args)
{
    if (args.size() > 1)
        return usageError(verb, QStringLiteral("show takes one profile FILE or none"));
    int exit = ExitOk;
    // With no argument the operand becomes "phone", so the running phone is shown.
    const std::optional<Profile> profile
        = side(verb, args.isEmpty() ? QLatin1String(PhoneOperand) : args.first(), &exit);
    if (!profile)
        return exit;
    for (const ProfileFact &fact : profileFacts(*profile))
        printLine(fact.name + QLatin1String(": ") + fact.detail);
    return ExitOk;
}

} // namespace

int runProfile(const QStringList &args)
{
    const QString verb = QStringLiteral("profile");
    // value(0) gives an empty string when there are no arguments, where at(0) would be out of
    // range; that matches no verb and ends in the usage error.
    const QString what = args.value(0);
    const QStringList rest = args.mid(1);
    if (what == QLatin1String("save"))
        return save(verb, rest);
    if (what == QLatin1String("restore"))
        return restore(verb, rest);
    if (what == QLatin1String("diff"))
        return diff(verb, rest);
    if (what == QLatin1String("show"))
        return show(verb, rest);
    return usageError(verb, QStringLiteral("needs save, restore, diff or show"));
}

} // namespace Sim
