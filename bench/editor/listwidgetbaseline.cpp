// The editor benchmark's baseline, in a process of its own built from plain Qt only: a
// QListWidget of the same rows in a window of the phone's size, each row's icon from the same
// file (one QIcon per file), drawn at the editor's 19 pixels. Nothing of the project is linked, so
// a slowdown of shared code raises the editor's side only.
//
// bench_editor_baseline --rows N   builds, shows and draws the list once with no rows (the
//                                  fonts and the picture codec loaded), then measures it with N,
//                                  dumped as "baseline N|1"; prints the native time in µs

#include "benchsupport.h"
#include "editorrows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QWidget> shownList(int rows, const QStringList &icons, const QString &theme)
{
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(240, 320);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 24, 0, 30);
    auto *list = new QListWidget(window.get());
    list->setIconSize(QSize(19, 19));
    // Its rows are alike, so the list need not measure each one: the faster baseline.
    list->setUniformItemSizes(true);
    layout->addWidget(list);
    // One icon per file, as a plain program keeps them; Qt draws it at the list's size.
    QHash<QString, QIcon> byName;
    for (int n = 1; n <= rows; ++n) {
        const QString &name = icons.at((n - 1) % icons.size());
        auto known = byName.find(name);
        if (known == byName.end())
            known = byName.insert(name, QIcon(theme + QLatin1Char('/') + name + ".png"));
        new QListWidgetItem(*known, EditorRows::name(n), list);
    }
    list->setCurrentRow(0);
    window->show();
    BenchSupport::settle();
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--rows")));
    const int rows = at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 0;
    if (rows < 1) {
        std::fprintf(stderr, "usage: bench_editor_baseline --rows N\n");
        return 2;
    }
    const QString root = QStringLiteral(SORBENIX_SOURCE_DIR "/sim/root");
    const QStringList icons = EditorRows::iconNames(root);
    if (icons.isEmpty()) {
        std::fprintf(stderr, "bench_editor_baseline: no icons in %s\n", qPrintable(root));
        return 1;
    }
    EditorRows::warmPictures(root);
    shownList(0, icons, EditorRows::themeOf(root));
    CALLGRIND_DUMP_STATS_AT("-");

    QElapsedTimer timer;
    timer.start();
    CALLGRIND_ZERO_STATS;
    const auto window = shownList(rows, icons, EditorRows::themeOf(root));
    const QByteArray dump = "baseline " + QByteArray::number(rows) + "|1";
    CALLGRIND_DUMP_STATS_AT(dump.constData());
    std::printf("| baseline %d | %lld |\n", rows, timer.nsecsElapsed() / 1000);
    return 0;
}
