/*
 * Turns the command line into a Choice in stages, each of which ends the run with a sentence in
 * problem when it fails. The words are first sorted into Options, then the desktops are resolved
 * to layouts, the phone is found, and its themes and the program's languages are listed and
 * narrowed to those asked for. Only then are output folders made and the shots built and filtered
 * by name. The order matters: themes come from the chosen phone, and shots need the final lists.
 * The caller must pass an empty problem, because one stage is judged by whether it is still empty.
 */
#include "galleryoptions.h"

#include "phonefinder.h"
#include "profile.h"
#include "shippedphone.h"

#include "devicefile.h"
#include "devicepath.h"
#include "zconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>

namespace Sim {

namespace {

// A path on the device; it starts with a slash and is appended to the phone's root folder.
constexpr char ThemeFile[] = "/ezxlocal/download/appwrite/setup/ezx_theme.cfg";
constexpr char ThemeGroup[] = "THEME_GROUP_LOG";
constexpr char ThemeKey[] = "CurrentSkin";
constexpr char DefaultLanguage[] = "en-us";
constexpr int MaxJobs = 16;
constexpr qint64 MaxProfileBytes = 64 * 1024 * 1024;

// The command line as typed, before anything is looked up on disk. As parse() refuses empty
// values, an empty field means the option was not given. Repeating a list option adds to it, while
// repeating a single one replaces the earlier value.
struct Options
{
    QStringList desktops; // positional: standard, skin names and skin folders
    QString out;
    QString verify;
    QString record;
    QStringList themes;
    QStringList languages;
    QStringList only;
    QString phone;
    QString profile;
    // Stays 0 without --jobs; a typed 0 is refused, so the two cannot be confused.
    int jobs = 0;
    bool live = false;
};

// Takes "--name VALUE" pairs and flags out of args; what is left are the positional words.
bool parse(const QStringList &args, Options *options, QString *problem)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            options->desktops.append(arg);
            continue;
        }
        if (arg == QLatin1String("--live")) {
            options->live = true;
            continue;
        }
        // Checked before the option's name, so an unknown option as the last word is reported as
        // needing a value. The word that follows is taken as the value even when it starts with
        // "--".
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            *problem = QStringLiteral("%1 needs a value").arg(arg);
            return false;
        }
        // Moves past the value too, or the loop would read it again as a desktop.
        const QString value = args.at(++i);
        if (arg == QLatin1String("--out"))
            options->out = value;
        else if (arg == QLatin1String("--verify"))
            options->verify = value;
        else if (arg == QLatin1String("--record"))
            options->record = value;
        else if (arg == QLatin1String("--theme"))
            options->themes.append(value);
        else if (arg == QLatin1String("--language"))
            options->languages.append(value);
        else if (arg == QLatin1String("--only"))
            options->only.append(value);
        else if (arg == QLatin1String("--phone"))
            options->phone = value;
        else if (arg == QLatin1String("--profile"))
            options->profile = value;
        else if (arg == QLatin1String("--jobs")) {
            bool ok = false;
            options->jobs = value.toInt(&ok);
            // A word that is no number gives 0 and clears ok; 0 and 17 fail on the range.
            if (!ok || options->jobs < 1 || options->jobs > MaxJobs) {
                *problem = QStringLiteral("--jobs needs a number from 1 to %1").arg(MaxJobs);
                return false;
            }
        } else {
            *problem = QStringLiteral("unknown option '%1'").arg(arg);
            return false;
        }
    }
    // The combinations are judged after the loop, so the order of the options makes no difference.
    if (!options->verify.isEmpty() && !options->record.isEmpty()) {
        *problem = QStringLiteral("--verify and --record exclude each other");
        return false;
    }
    // An explicit --jobs 1 passes, since one at a time is what --live does.
    if (options->live
        && (!options->phone.isEmpty() || !options->profile.isEmpty() || options->jobs > 1)) {
        *problem = QStringLiteral("--live takes the running phone, one state at a time: "
                                  "it goes with neither --phone, --profile nor --jobs");
        return false;
    }
    // --verify alone does not get past this: it reads a folder and names none to write to.
    if (options->out.isEmpty() && options->record.isEmpty()) {
        *problem = QStringLiteral("needs --out DIR (or --record GOLDEN)");
        return false;
    }
    return true;
}

QStringList entries(const QString &dir, QDir::Filters filters)
{
    // Sorting by name keeps the order of skins, themes and languages independent of the file
    // system. A folder that does not exist gives an empty list.
    return QDir(dir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
}

QString listing(const QStringList &names)
{
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1String(", "));
}

// The phone's themes: the folders beside its current one, the current one first.
QStringList themesOf(const QString &phone, QString *problem)
{
    const ZConfig settings(phone + QLatin1String(ThemeFile), false);
    QString current = settings.readEntry(QLatin1String(ThemeGroup), QLatin1String(ThemeKey));
    // Without trailing slashes the last part is the theme's name: "/a/themes/Night/" splits into
    // the folder "/a/themes" and the name "Night".
    while (current.endsWith(QLatin1Char('/')))
        current.chop(1);
    const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
    // An empty value, one of slashes only and a bare name all end here, as none tells which folder
    // holds the themes.
    if (slash < 0) {
        *problem = QStringLiteral("the phone %1 names no current theme in %2")
                       .arg(phone, QLatin1String(ThemeFile));
        return {};
    }
    // The setting holds a device path, so the phone's root goes in front of it to reach the folder
    // on this machine.
    QStringList themes = entries(phone + current.left(slash), QDir::Dirs);
    const QString name = current.mid(slash + 1);
    // The removal doubles as the test for presence: a current theme without a folder is not put
    // into the list.
    if (themes.removeAll(name) > 0)
        themes.prepend(name);
    return themes;
}

// Keeps the values the user asked for, in the order found; false with the reason when one of
// them is not there.
bool choose(QStringList *found, const QStringList &asked, const QString &what, QString *problem)
{
    if (asked.isEmpty())
        return true;
    // All asked values are checked before the list is changed, so it is still whole when this
    // fails and when the message lists it.
    for (const QString &value : asked) {
        if (!found->contains(value)) {
            *problem = QStringLiteral("there is no %1 '%2' (there are: %3)")
                           .arg(what, value, listing(*found));
            return false;
        }
    }
    // Walking the found values rather than the asked ones keeps their order and drops repeats:
    // from A, B, C, asking for C, A, A gives A, C.
    QStringList kept;
    for (const QString &value : *found) {
        if (asked.contains(value))
            kept.append(value);
    }
    *found = kept;
    return true;
}

bool globMatches(const QList<QRegularExpression> &patterns, const QString &name)
{
    // Without patterns every name passes; otherwise one match is enough.
    return patterns.isEmpty()
        || std::any_of(patterns.begin(), patterns.end(),
            [&](const QRegularExpression &pattern) { return pattern.match(name).hasMatch(); });
}

// The desktops the words name: the standard layout, skins of the program directory and skin
// folders; without words, the standard layout and every skin.
bool layoutsOf(const QStringList &words, const QString &skinsDir, QList<Layout> *layouts,
    QList<Layout> *extraSkins, QString *problem)
{
    if (words.isEmpty()) {
        layouts->append(Layout::standard());
        for (const QString &skin : entries(skinsDir, QDir::Dirs))
            layouts->append(Layout::skin(skin, skinsDir + QLatin1Char('/') + skin));
    }
    for (const QString &word : words) {
        // A slash tells a path from a name: "03" is looked up in the program's skins, "./03" is a
        // folder relative to the working directory.
        const bool folder = word.contains(QLatin1Char('/'));
        // These hold no slash and would pass the folder test below, because the skins folder
        // itself or its parent would be found.
        if (word.isEmpty() || word == QLatin1String(".") || word == QLatin1String("..")) {
            *problem = QStringLiteral("'%1' names no skin").arg(word);
            return false;
        } else if (word == QLatin1String(Layout::StandardName)) {
            layouts->append(Layout::standard());
        } else if (folder && QFileInfo(word + QStringLiteral("/settings.cfg")).isFile()) {
            // The absolute path has no trailing slash or dots, so "my/03/" still gives the name
            // "03".
            const QString name = QFileInfo(QDir(word).absolutePath()).fileName();
            // The name is what tells layouts apart, and this one belongs to the standard layout.
            if (name == QLatin1String(Layout::StandardName)) {
                *problem = QStringLiteral("a skin folder cannot be called '%1'").arg(name);
                return false;
            }
            layouts->append(Layout::skin(name, word));
            extraSkins->append(layouts->last());
        } else if (!folder && QFileInfo(skinsDir + QLatin1Char('/') + word).isDir()) {
            layouts->append(Layout::skin(word, skinsDir + QLatin1Char('/') + word));
        } else {
            *problem = folder ? QStringLiteral("%1 is no skin folder (no settings.cfg)").arg(word)
                              : QStringLiteral("there is no skin '%1' in %2 (skins there: %3)")
                                    .arg(word, skinsDir, listing(entries(skinsDir, QDir::Dirs)));
            return false;
        }
        const QString &name = layouts->last().name;
        // Compared by name, not by path, after each addition: "03" and "./03" are two folders but
        // one name, so the second is refused.
        if (std::count_if(layouts->begin(), layouts->end(),
                [&](const Layout &layout) { return layout.name == name; })
            > 1) {
            *problem = QStringLiteral("'%1' is named twice").arg(name);
            return false;
        }
    }
    return true;
}

} // namespace

QString writableFolder(const QString &path)
{
    const QFileInfo info(path);
    // Tested first so that a plain file in the way gets its own message instead of a failed
    // mkpath().
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 is not a folder").arg(path);
    // Makes missing parents too and succeeds when the folder is already there.
    if (!QDir().mkpath(path))
        return QStringLiteral("cannot make the folder %1").arg(path);
    // Permissions do not say it all (root, read-only mounts): try.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".gallery-XXXXXX")));
    // The trial file is deleted again when probe goes out of scope.
    if (!probe.open())
        return QStringLiteral("cannot write in %1: %2").arg(path, probe.errorString());
    return QString();
}

// Fields are filled in as the checks proceed, so after false the choice may be half set and must
// not be used.
bool chooseFrom(const QStringList &args, Choice *choice, QString *problem)
{
    Options options;
    if (!parse(args, &options, problem))
        return false;
    choice->programDir = QCoreApplication::applicationDirPath();
    QList<Layout> layouts;
    if (!layoutsOf(options.desktops, choice->programDir + QStringLiteral("/screen"), &layouts,
            &choice->extraSkins, problem))
        return false;
    // This cannot be checked in parse(): only layoutsOf() finds out which words are skin folders.
    if (options.live && !choice->extraSkins.isEmpty()) {
        *problem = QStringLiteral("--live shows the running phone's own skins: name them, not "
                                  "folders");
        return false;
    }

    // The live phone is the one the other verbs find; the private ones copy the demo phone.
    if (options.live) {
        if (!Sim::findPhone(QStringLiteral("gallery"), true)) {
            *problem = QStringLiteral("--live needs a running phone");
            return false;
        }
        // Read only after findPhone() has succeeded, since the root has to be that of the phone it
        // found.
        choice->phone = Ezx::deviceRoot();
    } else {
        choice->phone = options.phone.isEmpty() ? Sim::shippedDemoPhone(choice->programDir)
                                                : QDir(options.phone).absolutePath();
        choice->ownPhone = !options.phone.isEmpty();
    }
    if (!options.profile.isEmpty()) {
        QByteArray bytes;
        if (Ezx::DeviceFile::read(
                QFileInfo(options.profile).absoluteFilePath(), bytes, MaxProfileBytes)
            != Ezx::DeviceFile::Status::Ok) {
            *problem = QStringLiteral("cannot read the profile %1").arg(options.profile);
            return false;
        }
        ProfileError error;
        choice->profile = readProfile(bytes, &error);
        // A positive line number is the sign of a faulty profile; what readProfile() returned is
        // then not used.
        if (error.line > 0) {
            *problem = QStringLiteral("%1: line %2: %3")
                           .arg(options.profile)
                           .arg(error.line)
                           .arg(error.reason);
            return false;
        }
    }
    // Stands after both branches, so it covers the running phone, the demo phone and the user's
    // own.
    if (!QFileInfo(choice->phone).isDir()) {
        *problem = QStringLiteral("there is no phone folder %1").arg(choice->phone);
        return false;
    }
    // An empty list is not itself a failure, so the message decides.
    QStringList themes = themesOf(choice->phone, problem);
    if (!problem->isEmpty())
        return false;
    QStringList languages = entries(choice->programDir + QStringLiteral("/languages"), QDir::Files);
    // Puts the default language first, as themesOf() does with the current theme; without its file
    // the list stays in name order.
    if (languages.removeAll(QLatin1String(DefaultLanguage)) > 0)
        languages.prepend(QLatin1String(DefaultLanguage));
    if (!choose(&themes, options.themes, QStringLiteral("theme"), problem)
        || !choose(&languages, options.languages, QStringLiteral("language"), problem))
        return false;

    // Folders are made only once desktops, themes and languages have passed, so a mistyped name
    // leaves no new folder behind. Success assigns an empty text, which keeps problem clear.
    for (const QString &folder : { options.out, options.record }) {
        if (!folder.isEmpty() && !(*problem = writableFolder(folder)).isEmpty())
            return false;
    }
    // The golden folder is read from, so it has to exist already and is not created like the two
    // above.
    if (!options.verify.isEmpty() && !QFileInfo(options.verify).isDir()) {
        *problem = QStringLiteral("there is no golden folder %1").arg(options.verify);
        return false;
    }

    // A pattern must fit the whole name of a shot, in the same case: "idle*" takes every name that
    // begins so, "idle" just that one.
    QList<QRegularExpression> patterns;
    for (const QString &glob : options.only)
        patterns.append(QRegularExpression::fromWildcard(glob, Qt::CaseSensitive));
    for (const Shot &shot : shots(layouts, themes, languages)) {
        if (globMatches(patterns, shot.name()))
            choice->shots.append(shot);
    }
    // A pattern in --only that fits nothing ends here instead of giving an empty gallery.
    if (choice->shots.isEmpty()) {
        *problem = QStringLiteral("no state matches the choice");
        return false;
    }
    choice->out = options.out;
    choice->verify = options.verify;
    choice->record = options.record;
    choice->jobs = options.jobs;
    choice->live = options.live;
    return true;
}

} // namespace Sim
