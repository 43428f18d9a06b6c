// The shortcut editor opened on N shortcuts: a new ZSettings in shortcut mode reads the
// settings file, builds a row per shortcut with its fitted theme icon, shows and draws itself,
// and everything it left queued runs. Measured from the first instruction of the constructor
// until the event loop has nothing left to do, on every thread (callgrind), against a plain
// QListWidget of the same rows and icon files in a process of its own
// (bench_editor_baseline).
//
// bench_editor --rows N   on a copy of the demo phone and the program directory; first opens
//                         and closes the editor on no shortcuts (fonts, theme and picture codec
//                         loaded, no row icon), then measures it on N, dumped as "editor N|1";
//                         prints the native time in µs; --picture PNG saves what it shows;
//                         --build-twice builds the rows once more in the window (the fault the
//                         gate's self-test shows)

#include "benchsupport.h"
#include "editorrows.h"

#include "configfiles.h"
#include "devicepath.h"
#include "globals.h"
#include "language.h"
#include "lookup.h"
#include "zapplication.h"
#include "zsettings.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The settings file with rows shortcuts, each naming a theme icon.
bool writeShortcuts(int rows, const QStringList &icons)
{
    QByteArray text = "[AM]\nIcons = " + QByteArray::number(rows) + "\n[PROGRAMS]\n";
    for (int n = 1; n <= rows; ++n) {
        const QByteArray number = QByteArray::number(n);
        text += "Program" + number + " = " + EditorRows::name(n).toUtf8() + "\nExec" + number
            + " = {" + QByteArray::number(0x10000000 + n, 16)
            + "-0000-4000-8000-000000000000}\nIcon" + number + " = "
            + icons.at((n - 1) % icons.size()).toUtf8() + '\n';
    }
    const QString path = Ezx::devicePath(QLatin1String(Files::Config));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    // Readers compare the bytes of a file changed within the last moments; a user opens the
    // editor on a file that has been there a while.
    QThread::msleep(100);
    return true;
}

std::unique_ptr<ZSettings> shownEditor()
{
    auto editor = std::make_unique<ZSettings>();
    editor->show();
    BenchSupport::settle();
    return editor;
}

} // namespace

int main(int argc, char **argv)
{
    int rows = 0;
    QString picture;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--rows")
            rows = QByteArray(argv[i + 1]).toInt();
        else if (QByteArray(argv[i]) == "--picture")
            picture = QString::fromLocal8Bit(argv[i + 1]);
    }
    const bool buildTwice = std::any_of(
        argv + 1, argv + argc, [](const char *arg) { return QByteArray(arg) == "--build-twice"; });
    if (rows < 1) {
        std::fprintf(stderr, "usage: bench_editor --rows N [--picture PNG] [--build-twice]\n");
        return 2;
    }
    QTemporaryDir programDir;
    QTemporaryDir phone;
    const QString source = QStringLiteral(SORBENIX_SOURCE_DIR);
    if (!programDir.isValid() || !phone.isValid()
        || !BenchSupport::copyTree(source + QStringLiteral("/data"), programDir.path())
        || !BenchSupport::copyTree(source + QStringLiteral("/sim/root"), phone.path())) {
        std::fprintf(stderr, "bench_editor: cannot copy the program directory or the phone\n");
        return 1;
    }
    BenchSupport::usePhone(phone.path());
    QByteArray argv0 = (programDir.path() + QStringLiteral("/sorbenix")).toUtf8();
    int appArgc = 1;
    char *appArgv[] = { argv0.data(), nullptr };
    ZApplication app(appArgc, appArgv);
    appDir = programDir.path() + QLatin1Char('/');
    languageFile = Lookup::languageFile(appDir);
    Language::useForKitDialogs();
    editorMode = QStringLiteral("Teclas");

    const QStringList icons = EditorRows::iconNames(phone.path());
    if (icons.isEmpty() || !writeShortcuts(0, icons)) {
        std::fprintf(stderr, "bench_editor: cannot write the phone's settings\n");
        return 1;
    }
    EditorRows::warmPictures(phone.path());
    shownEditor();
    BenchSupport::settle();
    if (!writeShortcuts(rows, icons))
        return 1;
    CALLGRIND_DUMP_STATS_AT("-");

    QElapsedTimer timer;
    timer.start();
    CALLGRIND_ZERO_STATS;
    const auto editor = shownEditor();
    if (buildTwice) {
        editor->CargarBrowser();
        BenchSupport::settle();
    }
    const QByteArray dump = "editor " + QByteArray::number(rows) + "|1";
    CALLGRIND_DUMP_STATS_AT(dump.constData());
    std::printf("| editor %d | %lld |\n", rows, timer.nsecsElapsed() / 1000);
    if (!picture.isEmpty() && !editor->grab().save(picture))
        return 1;
    return 0;
}
