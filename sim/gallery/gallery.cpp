// gallery: every state of the idle screen pictured, the contact sheet of the pictures, and their
// comparison with a golden set (the report) or their recording as one.

#include "gallery.h"
#include "console.h"
#include "gallerydriver.h"
#include "galleryhtml.h"
#include "galleryoptions.h"
#include "imagecompare.h"
#include "runfolder.h"

#include "devicefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace Sim {

namespace {

constexpr char Verb[] = "gallery";
constexpr char ReportDir[] = "report";

// Every file goes through the one door's safe writer: a new file appears whole under its name
// (replaced by a rename, so a link planted in the folder is replaced, never written through),
// and a full disk leaves the old file or none, never a torn one.
bool saveFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (Ezx::DeviceFile::replace(path, bytes, false, &error))
        return true;
    printError(QLatin1String(Verb), QStringLiteral("cannot write %1: %2").arg(path, error));
    return false;
}

// Encodes into memory first, so a picture that fails to encode never reaches saveFile and the file
// at path stays as it was. Only a failed write is printed, by saveFile.
bool savePicture(const QImage &image, const QString &path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The smallest file: golden pictures go into the repository.
    writer.setQuality(0);
    return writer.write(image) && saveFile(path, png);
}

// Copies the bytes without decoding them, so even a golden picture that cannot be read as an image
// can still be shown by the report.
bool copyOver(const QString &from, const QString &to)
{
    QByteArray bytes;
    constexpr qint64 MaxPicture = 64 * 1024 * 1024;
    return Ezx::DeviceFile::read(from, bytes, MaxPicture) == Ezx::DeviceFile::Status::Ok
        && saveFile(to, bytes);
}

bool savePage(const QString &path, const QByteArray &html)
{
    return saveFile(path, html);
}

// Relative to the output folder: the report page, which lies there too, uses it as it is, while
// file writes put choice.out in front. For a shot named a the base is report/a, and a suffix such
// as .actual.png completes it.
QString reportBase(const QString &name)
{
    return QLatin1String(ReportDir) + QLatin1Char('/') + name;
}

// Compares a taken picture with its golden one and writes what the report shows of it.
void verify(const Choice &choice, const QString &name, const QImage &actual, Outcome *outcome)
{
    const QString golden = choice.verify + QLatin1Char('/') + name + QStringLiteral(".png");
    const QString base = choice.out + QLatin1Char('/') + reportBase(name);
    // A missing golden picture is a difference, not a failure: matches stays unset and the verdict
    // says why, so pagesOf puts the shot among the differences.
    if (!QFileInfo(golden).isFile()) {
        outcome->verdict = QStringLiteral("no golden picture %1").arg(golden);
        outcome->hasActual = savePicture(actual, base + QStringLiteral(".actual.png"));
        return;
    }
    const QImage expected(golden, "PNG");
    const Comparison comparison = compare(expected, actual);
    // A golden picture that cannot be decoded gives a null image, which must not count as a match
    // whatever the comparison returns.
    if (!expected.isNull() && comparison.changed == 0) {
        outcome->matches = true;
        return;
    }
    // For a 240 by 320 difference with 12 changed pixels this reads "12 of 76800 pixels changed".
    // The width is widened to 64 bits before the multiplication, so the product does not overflow
    // an int.
    outcome->verdict = expected.isNull()
        ? QStringLiteral("the golden picture %1 cannot be read").arg(golden)
        : QStringLiteral("%1 of %2 pixels changed")
              .arg(comparison.changed)
              .arg(qint64(comparison.difference.width()) * comparison.difference.height());
    // Each flag holds only when its file was written; pagesOf turns a false one into an empty
    // path, so the report is not given a name without a file.
    outcome->hasExpected = copyOver(golden, base + QStringLiteral(".expected.png"));
    outcome->hasActual = savePicture(actual, base + QStringLiteral(".actual.png"));
    outcome->hasDifference
        = savePicture(comparison.difference, base + QStringLiteral(".difference.png"));
}

// Writes the picture where the choice wants it, and compares it when asked to.
void keep(const Choice &choice, const Shot &shot, const QImage &image, Outcome *outcome)
{
    const QString file = shot.name() + QStringLiteral(".png");
    // An empty folder means that output was not asked for. The first failed write returns with
    // taken still unset, so the shot counts as failed and is not compared, even if its copy in
    // choice.out was already written.
    for (const QString &folder : { choice.out, choice.record }) {
        if (!folder.isEmpty() && !savePicture(image, folder + QLatin1Char('/') + file)) {
            outcome->error = QStringLiteral("cannot write %1 in %2").arg(file, folder);
            return;
        }
    }
    outcome->taken = true;
    if (!choice.verify.isEmpty())
        verify(choice, shot.name(), image, outcome);
}

// Each shot lands in exactly one of pictures, skipped and failed. With a golden set it also counts
// in matching or differences, unless it was not taken and has no golden picture. Say ten shots:
// seven taken, six of them matching; one failed with a golden picture; two skipped, one with a
// golden picture. That gives 7 pictures, 2 skipped, 1 failed, 6 matching and 3 differences.
struct Pages
{
    QList<SheetPicture> pictures;
    QList<SheetNote> skipped;
    QList<SheetNote> failed;
    QList<ReportEntry> differences;
    int matching = 0;
};

// What the pages show of every shot; a record also drops golden pictures of skipped states.
Pages pagesOf(const Choice &choice, const Taking &taking)
{
    Pages pages;
    for (int i = 0; i < choice.shots.size(); ++i) {
        const Shot &shot = choice.shots.at(i);
        // The outcomes run parallel to choice.shots, skipped shots included, so one index serves
        // both.
        const Outcome &outcome = taking.outcomes[size_t(i)];
        const QString file = shot.name() + QStringLiteral(".png");
        const QString skip = shot.skipReason();
        if (!skip.isEmpty())
            pages.skipped.append({ shot.name(), skip });
        else if (!outcome.taken)
            pages.failed.append({ shot.name(), outcome.error });
        else
            pages.pictures.append(
                { file, QString::fromUtf8(shot.state->name), QString::fromUtf8(shot.state->title),
                    shot.stateName(), shot.layout.name, shot.theme, shot.language });
        // Only a skip removes the golden picture here. A shot that failed keeps its old one, so a
        // phone that did not start costs the set nothing.
        if (!choice.record.isEmpty() && !skip.isEmpty())
            QFile::remove(choice.record + QLatin1Char('/') + file);
        if (choice.verify.isEmpty())
            continue;
        const QString base = reportBase(shot.name());
        const QString golden = choice.verify + QLatin1Char('/') + file;
        if (outcome.taken && outcome.matches) {
            ++pages.matching;
        } else if (outcome.taken) {
            pages.differences.append({ shot.name(), outcome.verdict,
                outcome.hasExpected ? base + QStringLiteral(".expected.png") : QString(),
                outcome.hasActual ? base + QStringLiteral(".actual.png") : QString(),
                outcome.hasDifference ? base + QStringLiteral(".difference.png") : QString() });
        } else if (QFileInfo(golden).isFile()) {
            // A golden picture of a state no longer reached is missing from the gallery.
            const QString expected = base + QStringLiteral(".expected.png");
            // verify never ran for this shot, so its golden picture is copied for the report here.
            const bool copied = copyOver(golden, choice.out + QLatin1Char('/') + expected);
            pages.differences.append({ shot.name(),
                QStringLiteral("not taken: ") + (skip.isEmpty() ? outcome.error : skip),
                copied ? expected : QString(), QString(), QString() });
        }
    }
    return pages;
}

} // namespace

int runGallery(const QStringList &args)
{
    const QString verb = QLatin1String(Verb);
    Choice choice;
    QString problem;
    if (!chooseFrom(args, &choice, &problem))
        return usageError(verb, problem);
    if (!QFileInfo(choice.programDir + QStringLiteral("/sorbenix")).isExecutable())
        return failure(
            verb, QStringLiteral("there is no idle screen in %1").arg(choice.programDir));
    const QString reportDir = choice.out + QLatin1Char('/') + QLatin1String(ReportDir);
    // writableFolder answers with the problem, empty when there is none. Checking before the first
    // phone starts keeps a long run from ending without a place for its report.
    if (!choice.verify.isEmpty() && !(problem = writableFolder(reportDir)).isEmpty())
        return usageError(verb, problem);
    // Holds the linked programs and the live phone's shot file, so it must stay in scope until
    // takePictures has returned.
    const RunFolder work(QStringLiteral("gallery"));
    if (!work.isValid())
        return failure(verb, QStringLiteral("no temporary folder: %1").arg(work.errorString()));

    for (const Shot &shot : choice.shots) {
        if (!shot.skipReason().isEmpty())
            printLine(
                QStringLiteral("gallery: skipped %1: %2").arg(shot.name(), shot.skipReason()));
    }
    // With private phones this callback runs on several threads at once. It only reads choice, and
    // each call gets the outcome of its own shot.
    const Taking taking = takePictures(
        choice, work.path(), [&](const Shot &shot, const QImage &image, Outcome *outcome) {
            keep(choice, shot, image, outcome);
        });
    const Pages pages = pagesOf(choice, taking);

    QString index;
    // Without an output folder there is no contact sheet, and the empty index makes the summary
    // line end after the phone count.
    if (!choice.out.isEmpty()) {
        index = QDir(choice.out).absoluteFilePath(QStringLiteral("index.html"));
        if (!savePage(index,
                contactSheet(
                    QStringLiteral("Sorbenix gallery: the phone at %1").arg(QLatin1String(Clock)),
                    pages.pictures, pages.skipped, pages.failed)))
            return failure(verb, QStringLiteral("cannot write %1").arg(index));
    }
    printLine(QStringLiteral("gallery: %1 pictures in %2 s on %3 phones%4")
                  .arg(pages.pictures.size())
                  .arg(QString::number(taking.seconds, 'f', 2))
                  .arg(taking.phones)
                  .arg(index.isEmpty() ? QString() : QStringLiteral(": ") + index));
    for (const SheetNote &note : pages.failed)
        printError(verb, QStringLiteral("%1 failed: %2").arg(note.name, note.reason));
    if (!choice.record.isEmpty())
        printLine(QStringLiteral("gallery: recorded %1 pictures in %2")
                      .arg(pages.pictures.size())
                      .arg(QDir(choice.record).absolutePath()));
    if (!choice.verify.isEmpty()) {
        const QString report = QDir(choice.out).absoluteFilePath(QStringLiteral("report.html"));
        if (!savePage(report,
                Sim::report(QStringLiteral("Sorbenix gallery against %1")
                                .arg(QDir(choice.verify).absolutePath()),
                    pages.differences, pages.matching)))
            return failure(verb, QStringLiteral("cannot write %1").arg(report));
        for (const ReportEntry &entry : pages.differences)
            printLine(QStringLiteral("gallery: differs %1: %2").arg(entry.name, entry.verdict));
        printLine(QStringLiteral("gallery: %1 match, %2 differ or are missing; report: %3")
                      .arg(pages.matching)
                      .arg(pages.differences.size())
                      .arg(report));
        // One difference fails the run even when no shot failed. A skipped shot therefore fails it
        // only if its golden picture still exists.
        if (!pages.differences.isEmpty())
            return ExitFailed;
    }
    return pages.failed.isEmpty() ? ExitOk : ExitFailed;
}

} // namespace Sim
