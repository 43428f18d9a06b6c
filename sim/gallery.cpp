// gallery: every state of the idle screen pictured on private phones, a contact sheet of them,
// and the comparison with a golden set.

#include "gallery.h"
#include "console.h"
#include "galleryhtml.h"
#include "galleryphone.h"
#include "gallerystates.h"
#include "imagecompare.h"

#include "zconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace Gallery {

namespace {

constexpr char Verb[] = "gallery";
// The time given to the phones and named in the page titles. Golden pictures recorded at another
// time would differ wherever the screen shows it.
constexpr char Clock[] = "2026-04-03 09:30:00";
// A path inside the phone folder; the leading slash lets it be appended to the phone's root.
constexpr char ThemeFile[] = "/ezxlocal/download/appwrite/setup/ezx_theme.cfg";
constexpr char ThemeGroup[] = "THEME_GROUP_LOG";
constexpr char ThemeKey[] = "CurrentSkin";
constexpr char DefaultLanguage[] = "en-us";
// Subfolder of --out for the pictures of the report; the links in report.html are built from it
// too.
constexpr char ReportDir[] = "report";
constexpr int MaxJobs = 16;
// A phone that fails is started afresh once: a busy machine can miss a start-up deadline.
constexpr int Attempts = 2;

// The command line after parsing. An empty string or list means the option was not given, and for
// the lists that means no restriction.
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
    // 0 until --jobs sets it, which leaves the number to runGallery().
    int jobs = 0;
};

// What came of one picture.
struct Outcome
{
    // True only when the picture was taken and also written to each folder asked for.
    bool taken = false;
    QString error;
    double seconds = 0;
    // With --verify:
    bool compared = false;
    bool matches = false;
    // Why the picture does not match; stays empty on a match.
    QString verdict;
    // This flag and the next record which files were really written, so the report does not link
    // to missing ones.
    bool hasExpected = false;
    bool hasDifference = false;
};

int usage(const QString &message)
{
    return Sim::usageError(QLatin1String(Verb), message);
}

// Takes "--name VALUE" pairs and flags out of args; what is left are the positional words.
bool parse(const QStringList &args, Options *options, QString *problem)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            options->desktops.append(arg);
            continue;
        }
        // An empty value counts as missing, so the later isEmpty() tests can stand for "not
        // given".
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            *problem = QStringLiteral("%1 needs a value").arg(arg);
            return false;
        }
        // Moves past the value, so the loop does not see it as a positional word.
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
        else if (arg == QLatin1String("--jobs")) {
            // Text that is no number, or one too large for an int, clears ok and is refused like a
            // number out of range.
            bool ok = false;
            options->jobs = value.toInt(&ok);
            if (!ok || options->jobs < 1 || options->jobs > MaxJobs) {
                *problem = QStringLiteral("--jobs needs a number from 1 to %1").arg(MaxJobs);
                return false;
            }
        } else {
            *problem = QStringLiteral("unknown option '%1'").arg(arg);
            return false;
        }
    }
    if (!options->verify.isEmpty() && !options->record.isEmpty()) {
        *problem = QStringLiteral("--verify and --record exclude each other");
        return false;
    }
    // --verify alone is not enough, because its report goes below --out. As --verify and --record
    // cannot be combined, a run that verifies has an output folder from here on.
    if (options->out.isEmpty() && options->record.isEmpty()) {
        *problem = QStringLiteral("needs --out DIR (or --record GOLDEN)");
        return false;
    }
    return true;
}

// Sorted by name, which keeps the order of layouts and languages the same from run to run. A
// missing folder gives an empty list.
QStringList entries(const QString &dir, QDir::Filters filters)
{
    return QDir(dir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
}

QString listing(const QStringList &names)
{
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1String(", "));
}

// The demo phone shipped beside the programs: share/sorbenix/phone of an installation, or the
// source tree's for a build.
QString demoPhone(const QString &programDir)
{
    // Two levels up from the programs: from /usr/lib/sorbenix this leads to
    // /usr/share/sorbenix/phone.
    const QString installed = programDir + QStringLiteral("/../../share/sorbenix/phone");
    if (QFileInfo(installed).isDir())
        return QDir(installed).absolutePath();
    // A path fixed when the program is built.
    return QStringLiteral(SORBENIX_DEMO_PHONE);
}

// The phone's themes: the folders beside its current one, the current one first.
QStringList themesOf(const QString &phone, QString *problem)
{
    const ZConfig settings(phone + QLatin1String(ThemeFile), false);
    QString current = settings.readEntry(QLatin1String(ThemeGroup), QLatin1String(ThemeKey));
    // A trailing slash would leave an empty name after the last one. "/usr/language/theme/sky/"
    // becomes folder "/usr/language/theme" and name "sky".
    while (current.endsWith(QLatin1Char('/')))
        current.chop(1);
    const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
    // Also taken when the entry is empty, since there is no slash to find then.
    if (slash < 0) {
        *problem = QStringLiteral("the phone %1 names no current theme in %2")
                       .arg(phone, QLatin1String(ThemeFile));
        return {};
    }
    // The configured path is absolute on the phone, so it is appended to the phone's root and the
    // host's own folders are not read.
    QStringList themes = entries(phone + current.left(slash), QDir::Dirs);
    const QString name = current.mid(slash + 1);
    // A current theme whose folder does not exist is not added; the list then stays in name order.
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
    // Each request is checked before anything is filtered, so a misspelt value stops the run
    // instead of quietly shrinking it. The list is left untouched on failure.
    for (const QString &value : asked) {
        if (!found->contains(value)) {
            *problem = QStringLiteral("there is no %1 '%2' (there are: %3)")
                           .arg(what, value, listing(*found));
            return false;
        }
    }
    QStringList kept;
    // Walks the found values and not the request, so order and repeats in the request do not
    // matter: sky, night asked for as night, night, sky stays sky, night.
    for (const QString &value : *found) {
        if (asked.contains(value))
            kept.append(value);
    }
    *found = kept;
    return true;
}

// A folder the pictures can be written to, made when missing; the reason when it cannot be.
QString writableFolder(const QString &path)
{
    const QFileInfo info(path);
    // Tested first for a clearer reason than the one a failed mkpath() would give.
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 is not a folder").arg(path);
    if (!QDir().mkpath(path))
        return QStringLiteral("cannot make the folder %1").arg(path);
    // Permissions do not say it all (root, read-only mounts): try.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".gallery-XXXXXX")));
    // The probe file is deleted again when it goes out of scope.
    if (!probe.open())
        return QStringLiteral("cannot write in %1: %2").arg(path, probe.errorString());
    // A null string means the folder can be used.
    return QString();
}

// Writes PNG whatever the suffix of the path. False means the picture could not be written.
bool savePicture(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    // The smallest file: golden pictures go into the repository.
    writer.setQuality(0);
    return writer.write(image);
}

// The gallery's program directory: the programs' own files, linked, and a screen/ folder with
// every skin of theirs and the skin folders named on the command line.
bool makeProgramDir(
    const QString &from, const QString &to, const QList<Layout> &extraSkins, QString *problem)
{
    QDir().mkpath(to + QStringLiteral("/screen"));
    // System entries and hidden ones are included so that links with a lost target and dot files
    // are listed as well.
    for (const QString &entry : entries(from, QDir::AllEntries | QDir::System | QDir::Hidden)) {
        // screen/ is made as a real folder above. A link would put the extra skins into the
        // programs' own folder.
        if (entry == QLatin1String("screen"))
            continue;
        if (!QFile::link(from + QLatin1Char('/') + entry, to + QLatin1Char('/') + entry)) {
            *problem = QStringLiteral("cannot link %1 into %2").arg(entry, to);
            return false;
        }
    }
    for (const QString &skin : entries(from + QStringLiteral("/screen"), QDir::Dirs)) {
        // A skin folder named by the user takes the place of a shipped skin of the same name.
        // Without this test the name would already be taken when the loop below links it.
        const bool replaced = std::any_of(extraSkins.begin(), extraSkins.end(),
            [&](const Layout &layout) { return layout.name == skin; });
        if (!replaced)
            QFile::link(
                from + QStringLiteral("/screen/") + skin, to + QStringLiteral("/screen/") + skin);
    }
    for (const Layout &layout : extraSkins) {
        // Linking fails when the name exists, so two folders such as a/neon and b/neon end the run
        // here with a message.
        if (!QFile::link(layout.skinDir, to + QStringLiteral("/screen/") + layout.name)) {
            *problem = QStringLiteral("cannot link the skin %1 into %2").arg(layout.skinDir, to);
            return false;
        }
    }
    return true;
}

// Without patterns each name passes; otherwise one matching pattern is enough. fromWildcard()
// anchors its expressions, so a glob has to cover the whole name: "idle" does not match
// "idle-sky", but "idle*" does.
bool globMatches(const QList<QRegularExpression> &patterns, const QString &name)
{
    return patterns.isEmpty()
        || std::any_of(patterns.begin(), patterns.end(),
            [&](const QRegularExpression &pattern) { return pattern.match(name).hasMatch(); });
}

QString seconds(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" s");
}

// Compares a taken picture with its golden one and writes what the report shows of it.
void verifyOne(const QImage &actual, const QString &name, const QString &golden,
    const QString &reportDir, Outcome *outcome)
{
    // Set before the golden file is looked for, so a missing one is also reported as a difference.
    outcome->compared = true;
    const QString goldenFile = golden + QLatin1Char('/') + name + QStringLiteral(".png");
    const QString base = reportDir + QLatin1Char('/') + name;
    // The new picture is still saved for the report; hasExpected stays false, as there is nothing
    // to set beside it.
    if (!QFileInfo(goldenFile).isFile()) {
        outcome->verdict = QStringLiteral("no golden picture %1").arg(goldenFile);
        savePicture(actual, base + QStringLiteral(".actual.png"));
        return;
    }
    const QImage expected(goldenFile, "PNG");
    const Comparison comparison = compare(expected, actual);
    // A golden file that cannot be read gives a null image and must not pass as a match, whatever
    // the comparison counted.
    if (!expected.isNull() && comparison.changed == 0) {
        outcome->matches = true;
        return;
    }
    outcome->verdict = expected.isNull()
        ? QStringLiteral("the golden picture %1 cannot be read").arg(goldenFile)
        : QStringLiteral("%1 of %2 pixels changed")
              .arg(comparison.changed)
              .arg(qint64(comparison.difference.width()) * comparison.difference.height());
    // QFile::copy() does not overwrite, so the copy of an earlier run has to go first.
    QFile::remove(base + QStringLiteral(".expected.png"));
    outcome->hasExpected = QFile::copy(goldenFile, base + QStringLiteral(".expected.png"));
    savePicture(actual, base + QStringLiteral(".actual.png"));
    outcome->hasDifference
        = savePicture(comparison.difference, base + QStringLiteral(".difference.png"));
}

} // namespace

} // namespace Gallery

namespace Sim {

// Resolves the desktops, phone, themes and languages, picks the states, takes the pictures on
// worker threads, then writes the pages and the summary on the calling thread. Wrong options and
// unusable folders are reported before the first phone starts. The result is ExitOk only when no
// picture failed, the pages were written and, with --verify, nothing differs.
int runGallery(const QStringList &args)
{
    using namespace Gallery;
    const QString verb = QLatin1String(Verb);
    Options options;
    QString problem;
    if (!parse(args, &options, &problem))
        return usage(problem);

    // The idle screen, the skins and the languages are looked up beside the running program, not
    // in the current folder.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString sorbenix = programDir + QStringLiteral("/sorbenix");
    if (!QFileInfo(sorbenix).isExecutable())
        return Sim::failure(verb, QStringLiteral("there is no idle screen %1").arg(sorbenix));

    // The desktops: the standard layout and the skins, or the ones named.
    const QString skinsDir = programDir + QStringLiteral("/screen");
    QList<Layout> layouts;
    // The skins that came as folders. They are in layouts too, but also need a link in the private
    // program directory.
    QList<Layout> extraSkins;
    if (options.desktops.isEmpty()) {
        layouts.append(Layout::standard());
        for (const QString &skin : entries(skinsDir, QDir::Dirs))
            layouts.append(Layout::skin(skin, skinsDir + QLatin1Char('/') + skin));
    }
    for (const QString &desktop : options.desktops) {
        // A slash tells a folder from a skin name: "02" is the skin of the program directory,
        // "./02" a folder below the current one.
        const bool folder = desktop.contains(QLatin1Char('/'));
        if (desktop == QLatin1String(Layout::StandardName)) {
            layouts.append(Layout::standard());
        } else if (folder && QFileInfo(desktop + QStringLiteral("/settings.cfg")).isFile()) {
            // The absolute path drops a trailing slash, which would give an empty file name, and
            // turns "." into the folder's real name.
            const QString name = QFileInfo(QDir(desktop).absolutePath()).fileName();
            // That word already stands for the standard layout on the command line, so a skin of
            // the same name could not be told from it.
            if (name == QLatin1String(Layout::StandardName))
                return usage(QStringLiteral("a skin folder cannot be called '%1'").arg(name));
            layouts.append(Layout::skin(name, desktop));
            extraSkins.append(layouts.last());
        } else if (!folder && QFileInfo(skinsDir + QLatin1Char('/') + desktop).isDir()) {
            layouts.append(Layout::skin(desktop, skinsDir + QLatin1Char('/') + desktop));
        } else {
            return usage(folder
                    ? QStringLiteral("%1 is no skin folder (no settings.cfg)").arg(desktop)
                    : QStringLiteral("there is no skin '%1' in %2 (skins there: %3)")
                          .arg(desktop, skinsDir, listing(entries(skinsDir, QDir::Dirs))));
        }
    }

    const QString phone
        = options.phone.isEmpty() ? demoPhone(programDir) : QDir(options.phone).absolutePath();
    if (!QFileInfo(phone).isDir())
        return usage(QStringLiteral("there is no phone folder %1").arg(phone));
    // themesOf() reports failure through problem, which is still empty at this point, so any text
    // in it comes from this call.
    QStringList themes = themesOf(phone, &problem);
    if (!problem.isEmpty())
        return usage(problem);
    QStringList languages = entries(programDir + QStringLiteral("/languages"), QDir::Files);
    // The default language goes first, as the current theme does; the others keep their name
    // order.
    if (languages.removeAll(QLatin1String(DefaultLanguage)) > 0)
        languages.prepend(QLatin1String(DefaultLanguage));
    if (!choose(&themes, options.themes, QStringLiteral("theme"), &problem)
        || !choose(&languages, options.languages, QStringLiteral("language"), &problem))
        return usage(problem);

    // Tried out now, because an unwritable folder would otherwise show only after phones had been
    // started.
    for (const QString &folder : { options.out, options.record }) {
        if (folder.isEmpty())
            continue;
        const QString reason = writableFolder(folder);
        if (!reason.isEmpty())
            return usage(reason);
    }
    if (!options.verify.isEmpty() && !QFileInfo(options.verify).isDir())
        return usage(QStringLiteral("there is no golden folder %1").arg(options.verify));
    // Without --out this is no useful path; it is used only with --verify, which parse() accepts
    // only together with --out.
    const QString reportDir = options.out + QLatin1Char('/') + QLatin1String(ReportDir);
    if (!options.verify.isEmpty()) {
        const QString reason = writableFolder(reportDir);
        if (!reason.isEmpty())
            return usage(reason);
    }

    QList<QRegularExpression> patterns;
    for (const QString &glob : options.only)
        patterns.append(QRegularExpression::fromWildcard(glob, Qt::CaseSensitive));
    QList<Shot> chosen;
    // The filter works on full shot names, so one glob can select by whatever parts the name is
    // made of.
    for (const Shot &shot : shots(layouts, themes, languages)) {
        if (globMatches(patterns, shot.name()))
            chosen.append(shot);
    }
    // Holds positions in chosen, not shots. Results are stored under the same positions, so the
    // pages keep this order whichever worker finishes first.
    std::vector<int> toTake;
    QList<SheetNote> skipped;
    for (int i = 0; i < chosen.size(); ++i) {
        // A reason means the state cannot be taken; it is listed with that reason instead of
        // vanishing from the result.
        const QString reason = chosen.at(i).skipReason();
        if (reason.isEmpty())
            toTake.push_back(i);
        else
            skipped.append({ chosen.at(i).name(), reason });
    }
    // Only an empty choice is an error. If each chosen state is skipped, the run goes on with no
    // picture to take.
    if (chosen.isEmpty())
        return usage(QStringLiteral("no state matches the choice"));

    // Deleted with its contents when the function returns, which is after the workers have been
    // waited for.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/ezxphone-gallery-XXXXXX"));
    if (!work.isValid())
        return Sim::failure(
            verb, QStringLiteral("no temporary folder: %1").arg(work.errorString()));
    const QString privateProgramDir = work.filePath(QStringLiteral("program"));
    if (!makeProgramDir(programDir, privateProgramDir, extraSkins, &problem))
        return Sim::failure(verb, problem);
    // Filled by position, so a change in the order of PhoneKit's members must be followed here.
    // The idle screen is started through the private directory, where the extra skins are linked.
    const PhoneKit kit { programDir + QStringLiteral("/ezxphone"),
        privateProgramDir + QStringLiteral("/sorbenix"), phone,
        programDir + QStringLiteral("/ezxsorbenixbackup.cfg"), work.path(), QLatin1String(Clock) };

    // Half the processor's threads unless --jobs says otherwise, and no more than there are
    // pictures: 8 threads give 4 jobs, but 3 for three pictures. The inner max keeps the upper
    // bound at 1 when there is nothing to take, since std::clamp needs it not to lie below the
    // lower one.
    const int jobs = std::clamp(options.jobs > 0 ? options.jobs : QThread::idealThreadCount() / 2,
        1, std::max(1, int(toTake.size())));
    Sim::printLine(
        QStringLiteral("gallery: %1 pictures of the phone at %2 on %3 private phones%4")
            .arg(toTake.size())
            .arg(QLatin1String(Clock))
            .arg(jobs)
            .arg(skipped.isEmpty() ? QString()
                                   : QStringLiteral(", %1 skipped").arg(skipped.size())));
    for (const SheetNote &note : skipped)
        Sim::printLine(QStringLiteral("gallery: skipped %1: %2").arg(note.name, note.reason));

    QElapsedTimer clock;
    clock.start();
    // One slot for each chosen state, made before the threads start and not resized afterwards.
    // Each worker writes only the slots of the positions it drew, so they need no lock.
    std::vector<Outcome> outcomes(size_t(chosen.size()));
    std::atomic<size_t> next { 0 };
    std::atomic<int> done { 0 };
    QMutex printing;
    auto takeAll = [&] {
        // next++ is atomic and hands each position to one worker. A worker stops as soon as it
        // draws a position past the end.
        for (size_t at = next++; at < toTake.size(); at = next++) {
            const int index = toTake[at];
            const Shot &shot = chosen.at(index);
            Outcome &outcome = outcomes[size_t(index)];
            QElapsedTimer timer;
            timer.start();
            QImage image;
            for (int attempt = 0; attempt < Attempts && image.isNull(); ++attempt) {
                // The number differs for each state and attempt: with two attempts, index 3 gives
                // 6 and 7. The phone lives for one pass of the loop, so a failed one is gone
                // before the next starts.
                GalleryPhone phoneOfShot(kit, shot, index * Attempts + attempt);
                image = phoneOfShot.take(&outcome.error);
            }
            const QString file = shot.name() + QStringLiteral(".png");
            if (!image.isNull()) {
                // A first attempt that failed has left its message here although the second one
                // worked.
                outcome.error.clear();
                // A folder that was not asked for counts as written. If saving to --out fails, the
                // --record copy is not tried.
                outcome.taken = (options.out.isEmpty()
                                    || savePicture(image, options.out + QLatin1Char('/') + file))
                    && (options.record.isEmpty()
                        || savePicture(image, options.record + QLatin1Char('/') + file));
                if (!outcome.taken)
                    outcome.error = QStringLiteral("cannot write %1").arg(file);
                else if (!options.verify.isEmpty())
                    verifyOne(image, shot.name(), options.verify, reportDir, &outcome);
            }
            // Covers both attempts, the saving and the comparison, not just the last phone.
            outcome.seconds = double(timer.elapsed()) / 1000;
            // Held while counting and printing, so lines do not mix and the counter rises from
            // line to line.
            QMutexLocker lock(&printing);
            const int count = ++done;
            // Names and messages go in through one arg() call, so a "%1" inside an error text is
            // not taken for a place marker.
            const QString line = outcome.taken
                ? QStringLiteral("gallery: [%1/%2] %3 %4%5")
                      .arg(count, 3)
                      .arg(toTake.size())
                      .arg(shot.name(), seconds(outcome.seconds),
                          outcome.compared && !outcome.matches
                              ? QStringLiteral(" DIFFERS: ") + outcome.verdict
                              : QString())
                : QStringLiteral("gallery: [%1/%2] %3 FAILED: %4")
                      .arg(count, 3)
                      .arg(toTake.size())
                      .arg(shot.name(), outcome.error);
            Sim::printLine(line);
        }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < jobs; ++i) {
        // The lambda refers to local variables of this function, so these must outlive the
        // threads.
        threads.emplace_back(QThread::create(takeAll));
        threads.back()->start();
    }
    // Joins each worker before the results are read; from here on they are used without a lock.
    for (auto &thread : threads)
        thread->wait();
    const double elapsed = double(clock.elapsed()) / 1000;

    // The pages, and what a verify or a record leaves of the states not taken.
    QList<SheetPicture> pictures;
    QList<SheetNote> failed;
    QList<ReportEntry> differences;
    int matching = 0;
    // Goes over skipped states too, since verifying and recording both have something to do for
    // them.
    for (int i = 0; i < chosen.size(); ++i) {
        const Shot &shot = chosen.at(i);
        const Outcome &outcome = outcomes[size_t(i)];
        const QString file = shot.name() + QStringLiteral(".png");
        const QString skip = shot.skipReason();
        // A skipped state is not a failure; it has its own list and does not affect the exit code
        // here.
        if (!outcome.taken && skip.isEmpty())
            failed.append({ shot.name(), outcome.error });
        if (outcome.taken)
            pictures.append(
                { file, QString::fromUtf8(shot.state->name), QString::fromUtf8(shot.state->title),
                    shot.stateName(), shot.layout.name, shot.theme, shot.language });
        // A picture recorded earlier for a state that is now skipped must go, or the next verify
        // would report it as not taken.
        if (!options.record.isEmpty() && !skip.isEmpty())
            QFile::remove(options.record + QLatin1Char('/') + file);
        if (options.verify.isEmpty())
            continue;
        // Relative to --out, where report.html lies, so the folder can be moved with its links
        // intact.
        const QString base = QLatin1String(ReportDir) + QLatin1Char('/') + shot.name();
        if (outcome.taken && outcome.matches) {
            ++matching;
        } else if (outcome.taken) {
            // An empty path tells the report that there is no such picture.
            differences.append({ shot.name(), outcome.verdict,
                outcome.hasExpected ? base + QStringLiteral(".expected.png") : QString(),
                base + QStringLiteral(".actual.png"),
                outcome.hasDifference ? base + QStringLiteral(".difference.png") : QString() });
        } else if (QFileInfo(options.verify + QLatin1Char('/') + file).isFile()) {
            // A golden picture exists but this run has none to set against it, which counts as a
            // difference. Golden files of states outside the choice are not looked at.
            const QString expected = base + QStringLiteral(".expected.png");
            QFile::remove(options.out + QLatin1Char('/') + expected);
            QFile::copy(options.verify + QLatin1Char('/') + file,
                options.out + QLatin1Char('/') + expected);
            differences.append({ shot.name(),
                QStringLiteral("not taken: ") + (skip.isEmpty() ? outcome.error : skip), expected,
                QString(), QString() });
        }
    }

    bool written = true;
    if (!options.out.isEmpty()) {
        // QSaveFile replaces the old page only on commit(), so a failed write leaves the previous
        // one in place.
        QSaveFile index(options.out + QStringLiteral("/index.html"));
        written = index.open(QIODevice::WriteOnly)
            && index.write(contactSheet(
                   QStringLiteral("Sorbenix gallery: the phone at %1").arg(QLatin1String(Clock)),
                   pictures, skipped, failed))
                >= 0
            && index.commit();
    }
    QString reportPath;
    if (!options.verify.isEmpty()) {
        reportPath = QDir(options.out).absoluteFilePath(QStringLiteral("report.html"));
        QSaveFile page(reportPath);
        // written comes last in the chain, so the report is still attempted when the index failed,
        // and an earlier failure is not lost.
        written = page.open(QIODevice::WriteOnly)
            && page.write(report(QStringLiteral("Sorbenix gallery against %1")
                                     .arg(QDir(options.verify).absolutePath()),
                   differences, matching))
                >= 0
            && page.commit() && written;
    }

    Sim::printLine(
        QStringLiteral("gallery: %1 pictures in %2 on %3 private phones%4")
            .arg(pictures.size())
            .arg(seconds(elapsed))
            .arg(jobs)
            .arg(options.out.isEmpty() ? QString()
                                       : QStringLiteral(": ")
                        + QDir(options.out).absoluteFilePath(QStringLiteral("index.html"))));
    for (const SheetNote &note : skipped)
        Sim::printLine(QStringLiteral("gallery: skipped %1: %2").arg(note.name, note.reason));
    for (const SheetNote &note : failed)
        Sim::printError(verb, QStringLiteral("%1 failed: %2").arg(note.name, note.reason));
    // Checked before the verify result: without its pages the run fails even if each picture
    // matched.
    if (!written)
        return Sim::failure(verb, QStringLiteral("cannot write the pages in %1").arg(options.out));
    if (!options.record.isEmpty())
        Sim::printLine(QStringLiteral("gallery: recorded %1 pictures in %2")
                           .arg(pictures.size())
                           .arg(QDir(options.record).absolutePath()));
    if (!options.verify.isEmpty()) {
        for (const ReportEntry &entry : differences)
            Sim::printLine(
                QStringLiteral("gallery: differs %1: %2").arg(entry.name, entry.verdict));
        Sim::printLine(QStringLiteral("gallery: %1 match, %2 differ or are missing; report: %3")
                           .arg(matching)
                           .arg(differences.size())
                           .arg(reportPath));
        // Differences fail the run even when each picture could be taken.
        if (!differences.isEmpty())
            return ExitFailed;
    }
    // With --verify this still catches a state that failed and has no golden picture, as such a
    // state is not among the differences.
    return failed.isEmpty() ? ExitOk : ExitFailed;
}

} // namespace Sim
