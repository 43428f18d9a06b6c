// The source tree's checks on small trees of their own: each fault a check exists for makes it
// fail, naming the place, and a tree without one passes. (The real tree is checked by the checks
// themselves: check_phone_files, check_screenx_index, check_skin_keys, checkformat in ./test,
// bench_tick_gate, bench_editor_gate.)

#include "testmain.h"
#include "testprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Files = QMap<QString, QByteArray>;

// The checks run from the real source tree named by this path, while the files they judge lie in a
// temporary tree, so a row never touches the real sources.
const QString Source = QStringLiteral(SORBENIX_SOURCE_DIR);

// The index check's tree: a header in groups and the two files they name. Each edit replaces
// one text of it.
Files indexTree(const QList<QPair<QByteArray, QByteArray>> &edits = {})
{
    // Unedited, this tree is consistent: each declaration stands under a comment naming the file
    // that defines or uses it. The two members on one line and the one-line label() are there so
    // the check has to cope with both forms.
    Files files {
        { QStringLiteral("desktop/screenx.h"),
            "#pragma once\n"
            "class ScreenX : public ZKbMainWidget\n"
            "{\n"
            "    Q_OBJECT\n"
            "public:\n"
            "    // Clocks (desktop/clock.cpp).\n"
            "    void Clocktick();\n"
            "    ZLabel *label() const { return timeLabel; }\n"
            "\n"
            "private:\n"
            "    // Clocks (desktop/clock.cpp).\n"
            "    QTimer *clockAligner = nullptr;\n"
            "    // Layout (desktop/layout.cpp).\n"
            "    void layoutSkin(int hdrH);\n"
            "    int headerHeight = 0, barHeight = 0;\n"
            "};\n" },
        { QStringLiteral("desktop/clock.cpp"),
            "void ScreenX::Clocktick() { clockAligner = nullptr; }\n" },
        { QStringLiteral("desktop/layout.cpp"),
            "void ScreenX::layoutSkin(int h) { headerHeight = h; barHeight = h; }\n" },
    };
    // Edits apply in order, and each sees the result of those before it. One replaces every
    // occurrence in every file, so its text has to be specific enough to hit just the place meant.
    // A text that is found nowhere leaves the tree as it was.
    for (const auto &[from, to] : edits) {
        for (QByteArray &text : files) {
            if (text.contains(from))
                text.replace(from, to);
        }
    }
    return files;
}

// The phone-file check's tree: one source file, and an allow list.
Files phoneTree(const QByteArray &code, const QByteArray &allowed = QByteArray())
{
    // An entry of the allow list is the path, a colon, a space and the line of code without its
    // indentation. With no entries the list still exists and holds only its comment line.
    return { { QStringLiteral("scripts/phonefiles.allow"), "# host files\n" + allowed },
        { QStringLiteral("desktop/a.cpp"), code } };
}

// The skin-key check's tree: a catalogue of one key and a desktop file that reads skin keys.
Files skinKeyTree(const QByteArray &reads)
{
    // The adjacent literals join into one catalogue entry for SCREEN/Icons. The reads go into a
    // file of their own from its first line, which is why the expected messages say
    // desktop/reads.cpp:1.
    return { { QStringLiteral("skins/skincatalogue.cpp"),
                 "const Key Catalogue[] = {\n    { \"SCREEN\", \"Icons\", K::BarPlace, \"Top\" "
                 "},\n};\n" },
        { QStringLiteral("desktop/reads.cpp"), reads } };
}

Files formatTree(const QByteArray &code)
{
    QFile style(Source + QStringLiteral("/.clang-format"));
    if (!style.open(QIODevice::ReadOnly))
        return {};
    return { { QStringLiteral(".clang-format"), style.readAll() },
        { QStringLiteral("src/CMakeLists.txt"), "add_library(a a.cpp)\n" },
        { QStringLiteral("src/a.cpp"), code } };
}

#ifdef SORBENIX_STARTUP_GATE
// The start-up gate's shipped budget, with one row's line replaced (by nothing: left out).
Files startupBudget(const QByteArray &replaced = {}, const QByteArray &with = {})
{
    QFile budget(Source + QStringLiteral("/bench/startup-budget.md"));
    if (!budget.open(QIODevice::ReadOnly))
        return {};
    QByteArray rows;
    // Only lines that begin with a pipe and a space are kept, which drops prose and a "|---|"
    // separator but keeps each row of figures.
    for (const QByteArray &line : budget.readAll().split('\n')) {
        if (!line.startsWith("| "))
            continue;
        // The condition covers both tests before the ?, so an empty name replaces nothing. The
        // replacement goes in as it stands and has to bring its own newline: it may hold two rows,
        // or be empty to drop the row altogether.
        rows += !replaced.isEmpty() && line.startsWith("| " + replaced + " |") ? with : line + '\n';
    }
    return { { QStringLiteral("budget.md"), rows } };
}
#endif

#ifdef SORBENIX_TICK_GATE
// A budget of the tick or the editor gate for the one case the rows measure.
Files budgetTree(const QByteArray &rows)
{
    // The rows follow the separator directly, so each has to end in its own newline, as the rows
    // from shippedBudget() do.
    return { { QStringLiteral("budget.md"),
        "| case | budget (x baseline) | measured |\n|---|---|---|\n" + rows } };
}

// A shipped budget's row of a case.
QByteArray shippedBudget(const QByteArray &name, const char *file = "tick-budget.md")
{
    QFile budget(Source + QStringLiteral("/bench/") + QLatin1String(file));
    if (!budget.open(QIODevice::ReadOnly))
        return {};
    // The name has to fill the whole cell: "editor 500" does not match a row that starts "| editor
    // 5000 |". The newline that split() removed is put back for budgetTree().
    for (const QByteArray &line : budget.readAll().split('\n')) {
        if (line.startsWith("| " + name + " |"))
            return line + '\n';
    }
    // An empty result does not make the tree empty, since budgetTree() still writes the table's
    // heading. It is then the gate script that meets a budget without rows.
    return {};
}
#endif

// Writes the files under root, adding to whatever is there, so faults() can call it a second time
// for the untracked files. It stops at the first failure and leaves the files written until then.
bool write(const QString &root, const Files &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root + QLatin1Char('/') + it.key();
        // QFile creates a file but not its directories, so these have to exist before open().
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A short write counts as a failure too. The QFile is destroyed at the end of each round,
        // which flushes and closes it before git or a script reads the tree.
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

// Passes an identity with each command, so that a commit works on a machine where git has none
// configured. The -c options have to come before the subcommand, so args is appended after them.
bool git(const QString &root, const QStringList &args)
{
    QProcess process;
    process.setWorkingDirectory(root);
    return TestSupport::runToEnd(process, QStringLiteral("git"),
               QStringList { QStringLiteral("-c"), QStringLiteral("user.name=test"),
                   QStringLiteral("-c"), QStringLiteral("user.email=test@localhost") }
                   + args)
        == 0;
}

} // namespace

// Each row is a script, its arguments, a tree and the fault expected. Every test slot ends in
// faults(), and the matching _data slot, which Qt Test finds by its name, supplies the rows.
class TestChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faults_data();
    void faults();
    // The gates' own faults, each gate a function of its own: they measure for seconds, and
    // ctest runs them side by side.
#ifdef SORBENIX_TICK_GATE
    void tickGate_data();
    void tickGate()
    {
        // QFETCH reads the row of the test function that is running, so faults() sees the rows of
        // tickGate_data() here and those of faults_data() when it runs as a slot itself.
        faults();
    }
    void editorGate_data();
    void editorGate()
    {
        faults();
    }
#endif
#ifdef SORBENIX_STARTUP_GATE
    void startupGate_data();
    void startupGate()
    {
        faults();
    }
#endif

private:
    static void addColumns();
};

// Has to run first in each _data slot, before any row is added. The values of a row are streamed
// in this order and with these types, and faults() fetches them by these names.
void TestChecks::addColumns()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("args"); // "@" is the tree
    QTest::addColumn<Files>("files");
    QTest::addColumn<Files>("untracked"); // when any: the files are committed to git, these not
    QTest::addColumn<QString>("fault"); // what the failing check says; empty: it passes
}

void TestChecks::faults_data()
{
    addColumns();

    const QString phone = QStringLiteral("scripts/checkphonefiles.sh");
    const QString index = QStringLiteral("scripts/checkindex.sh");
    const QString format = QStringLiteral("scripts/checkformat.sh");
    const QString skinKeys = QStringLiteral("scripts/checkskinkeys.sh");
    const QStringList tree { QStringLiteral("@") };

    // Look-alikes that open nothing by name.
    QTest::newRow("phone files: none opened") << phone << tree
                                              << phoneTree("QImage canvas(size(), "
                                                           "QImage::Format_ARGB32);\n"
                                                           "QIcon icon(pixmap);\n"
                                                           "file.open(QIODevice::ReadOnly);\n"
                                                           "painter.save();\n"
                                                           "shot.save(&buffer, \"PNG\");\n"
                                                           "open();\n")
                                              << Files() << QString();
    QTest::newRow("phone files: an allowed line")
        << phone << tree << phoneTree("    QFile log(path);\n", "desktop/a.cpp: QFile log(path);\n")
        << Files() << QString();
    QTest::newRow("phone files: a file git does not know yet")
        << phone << tree << phoneTree("int a;\n")
        << Files { { QStringLiteral("desktop/b.cpp"),
               "QFile f(p);\nf.open(QIODevice::ReadOnly);\n" } }
        << QStringLiteral("desktop/b.cpp:1:");
    const QList<QPair<const char *, QByteArray>> opens {
        { "::open", "const int fd = ::open(p.constData(), O_RDONLY);" },
        { "open", "const int fd = open(p.constData(), O_RDONLY | O_CLOEXEC);" },
        { "QIcon(path)", "button->setIcon(QIcon(path));" },
        { "QIcon icon(path)", "const QIcon icon(path);" },
        { "QImageWriter", "QImageWriter writer(path, \"png\");" },
        { "QSaveFile", "QSaveFile out(path);" },
        { "QFile::copy", "QFile::copy(from, to);" },
        { "a picture's save()", "image.save(path);" },
        { "QSettings", "QSettings settings(path, QSettings::IniFormat);" },
    };
    for (const auto &[name, line] : opens) {
        QTest::addRow("phone files: %s", name)
            << phone << tree << phoneTree("int a;\n    " + line + "\n") << Files()
            << QStringLiteral("desktop/a.cpp:2: opens a file by name");
    }

    QTest::newRow("index: true") << index << tree << indexTree() << Files() << QString();
    // clock.cpp defines Clocktick() but not ShowClock(), so a check that read only the first
    // declaration of the line would pass here.
    QTest::newRow("index: two declarations on one line")
        << index << tree
        << indexTree({ { "void Clocktick();", "void Clocktick(); void ShowClock();" } }) << Files()
        << QStringLiteral("puts ShowClock() in desktop/clock.cpp, which does not define it");
    // The text replaced runs over the comment and the member after it, so it matches the private
    // group alone and leaves the same comment in the public part. The member then stands under
    // layout.cpp, though only clock.cpp uses it.
    QTest::newRow("index: a data member under the wrong file")
        << index << tree
        << indexTree({ { "    // Clocks (desktop/clock.cpp).\n    QTimer *clockAligner = nullptr;\n"
                         "    // Layout (desktop/layout.cpp).\n",
               "    // Layout (desktop/layout.cpp).\n    QTimer *clockAligner = nullptr;\n" } })
        << Files()
        << QStringLiteral(
               "puts the member clockAligner in desktop/layout.cpp, which does not use it");
    // Takes the use of barHeight out of layout.cpp and leaves that of headerHeight. The header's
    // "barHeight = 0;" does not match the text, so the declaration stays.
    QTest::newRow("index: the second data member of a line")
        << index << tree << indexTree({ { " barHeight = h;", "" } }) << Files()
        << QStringLiteral("puts the member barHeight in desktop/layout.cpp");
    // The opposite direction: the header is left true as far as it goes, and layout.cpp gains a
    // definition that it does not declare.
    QTest::newRow("index: a definition the header does not list")
        << index << tree
        << indexTree({ { "void ScreenX::layoutSkin",
               "void ScreenX::relayout() {}\nvoid ScreenX::layoutSkin" } })
        << Files() << QStringLiteral("desktop/layout.cpp defines ScreenX::relayout()");

    QTest::newRow("skin keys: listed")
        << skinKeys << tree << skinKeyTree("QString a = skin.text(\"SCREEN\", \"Icons\");\n")
        << Files() << QString();
    QTest::newRow("skin keys: a key the catalogue lacks")
        << skinKeys << tree << skinKeyTree("QString a = skin.text(\"SCREEN\", \"Iconz\");\n")
        << Files() << QStringLiteral("desktop/reads.cpp:1 reads the skin key SCREEN/Iconz");
    // The key is a variable here, so the message can name only the group.
    QTest::newRow("skin keys: a group read around the reader")
        << skinKeys << tree
        << skinKeyTree("QString a = config.readEntry(QStringLiteral(\"SCREEN\"), key);\n")
        << Files()
        << QStringLiteral(
               "desktop/reads.cpp:1 reads the skin group SCREEN around SkinCatalogue::Reader");

    QTest::newRow("format: formatted")
        << format << tree << formatTree("int x = 1;\n") << Files() << QString();
    QTest::newRow("format: a misformatted line")
        << format << tree << formatTree("int x = 1;\nint  y=2;\n") << Files()
        << QStringLiteral("src/a.cpp:2:");
}

#ifdef SORBENIX_TICK_GATE
// Each row runs as a ctest test of its own, by name (tests/scripts/CMakeLists.txt lists them).
void TestChecks::tickGate_data()
{
    addColumns();
    const QString tick = QStringLiteral("bench/tick.sh");
    // One case, so that each row takes seconds: the gate's rows are those the prefix names.
    const QStringList gate { QStringLiteral("--only"), QStringLiteral("standard-Up minute"),
        QStringLiteral("--gate"), QStringLiteral("@/budget.md") };
    const QByteArray shipped = shippedBudget("standard-Up minute");
    QTest::newRow("tick gate: within the shipped budget")
        << tick << gate << budgetTree(shipped) << Files() << QString();
    // The limit is a hundredth of the baseline, so the case goes over it without any change to
    // what is measured.
    QTest::newRow("tick gate: tiny limits")
        << tick << gate << budgetTree("| standard-Up minute | 0.01 | - |\n") << Files()
        << QStringLiteral("OVER BUDGET standard-Up minute:");
    // The limit of 1000 keeps the measured case within budget, leaving the second row as the
    // fault. Its name begins with the --only prefix, so it is among the rows the gate looks at.
    QTest::newRow("tick gate: a case that is not measured")
        << tick << gate
        << budgetTree(
               "| standard-Up minute | 1000 | - |\n| standard-Up minute at night | 1000 | - |\n")
        << Files() << QStringLiteral("OVER BUDGET standard-Up minute at night: not measured");
    QTest::newRow("tick gate: a measured case without a budget")
        << tick << gate << budgetTree("| standard-Up steady | 1000 | - |\n") << Files()
        << QStringLiteral("NO BUDGET standard-Up minute:");
    // Uses the shipped row, not a made-up limit, and so shows that the real budget is tight enough
    // to notice a repaint done twice.
    QTest::newRow("tick gate: a doubled repaint")
        << tick << (QStringList { QStringLiteral("--repaint-twice") } + gate) << budgetTree(shipped)
        << Files() << QStringLiteral("OVER BUDGET standard-Up minute:");
}

void TestChecks::editorGate_data()
{
    addColumns();
    // The editor gate on 500 shortcuts alone.
    const QString editor = QStringLiteral("bench/editor/run.sh");
    const QStringList editorGate { QStringLiteral("--gate"), QStringLiteral("@/budget.md"),
        QStringLiteral("500") };
    const QByteArray editorShipped = shippedBudget("editor 500", "editor-budget.md");
    QTest::newRow("editor gate: within the shipped budget")
        << editor << editorGate << budgetTree(editorShipped) << Files() << QString();
    QTest::newRow("editor gate: tiny limits")
        << editor << editorGate << budgetTree("| editor 500 | 0.01 | - |\n") << Files()
        << QStringLiteral("OVER BUDGET editor 500:");
    QTest::newRow("editor gate: a size that is not measured")
        << editor << editorGate
        << budgetTree("| editor 500 | 1000 | - |\n| editor 700 | 1000 | - |\n") << Files()
        << QStringLiteral("OVER BUDGET editor 700: not measured");
    // The budgeted name 5000 begins with the measured 500, so a gate that compared only the start
    // of the name would wrongly take this row for it.
    QTest::newRow("editor gate: a measured size without a budget")
        << editor << editorGate << budgetTree("| editor 5000 | 1000 | - |\n") << Files()
        << QStringLiteral("NO BUDGET editor 500:");
    QTest::newRow("editor gate: the rows built twice")
        << editor << (QStringList { QStringLiteral("--build-twice") } + editorGate)
        << budgetTree(editorShipped) << Files() << QStringLiteral("OVER BUDGET editor 500:");
}
#endif

#ifdef SORBENIX_STARTUP_GATE
void TestChecks::startupGate_data()
{
    addColumns();
    const QString startup = QStringLiteral("bench/startup.sh");
    // There is no filter to one case here, so each row starts from the whole shipped budget and
    // changes a single line of it.
    const QStringList startupGate { QStringLiteral("--gate"), QStringLiteral("@/budget.md") };
    QTest::newRow("start-up gate: within the shipped budget")
        << startup << startupGate << startupBudget() << Files() << QString();
    QTest::newRow("start-up gate: tiny limits")
        << startup << startupGate << startupBudget("instructions", "| instructions | 0.5 | - |\n")
        << Files() << QStringLiteral("OVER BUDGET instructions:");
    // One shipped row is replaced by two: the figure itself with a limit of 9, and "paints", which
    // the gate has no measurement for.
    QTest::newRow("start-up gate: a figure that is not measured")
        << startup << startupGate
        << startupBudget("instructions", "| instructions | 9 | - |\n| paints | 9 | - |\n")
        << Files() << QStringLiteral("OVER BUDGET paints: not measured");
    QTest::newRow("start-up gate: a measured figure without a budget")
        << startup << startupGate << startupBudget("file system calls", "") << Files()
        << QStringLiteral("NO BUDGET file system calls:");
}
#endif

// Builds the row's tree in a temporary directory, runs the script on it and compares the exit
// status and the output with the fault expected. The directory is removed on every return, also
// when a QVERIFY fails halfway.
void TestChecks::faults()
{
    QFETCH(QString, script);
    QFETCH(QStringList, args);
    QFETCH(Files, files);
    QFETCH(Files, untracked);
    QFETCH(QString, fault);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // An empty tree means that a helper could not read a file of the source tree. Without this
    // test a script would run on nothing, and its result would say nothing about the row.
    QVERIFY(!files.isEmpty());
    QVERIFY(write(root.path(), files));
    // The order matters: the first files are committed before the others are written, because "add
    // -A" would otherwise take those in as well. Rows without untracked files run outside any
    // repository made here.
    if (!untracked.isEmpty()) {
        QVERIFY(git(root.path(), { QStringLiteral("init"), QStringLiteral("-q") }));
        QVERIFY(git(root.path(), { QStringLiteral("add"), QStringLiteral("-A") }));
        QVERIFY(git(root.path(),
            { QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("tree") }));
        QVERIFY(write(root.path(), untracked));
    }
    // Replaces the sign anywhere in an argument, so "@/budget.md" becomes the path of the budget
    // in this row's tree. Arguments without it, such as "--gate", pass unchanged.
    for (QString &arg : args)
        arg.replace(QLatin1Char('@'), root.path());

    QProcess process;
    process.setWorkingDirectory(root.path());
    // Starts from the test's own environment, so that bash and the tools the scripts call are
    // still found through PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifdef SORBENIX_TICK_GATE
    // Both gates read the same variable, so the program is chosen by the script's path:
    // bench/editor/run.sh gets the editor's, any other script the tick gate's.
    env.insert(QStringLiteral("SORBENIX_BENCH"),
        script.startsWith(QLatin1String("bench/editor/")) ? QStringLiteral(SORBENIX_EDITOR_GATE)
                                                          : QStringLiteral(SORBENIX_TICK_GATE));
#endif
#ifdef SORBENIX_STARTUP_GATE
    env.insert(QStringLiteral("SORBENIX_STARTUP_BENCH"), QStringLiteral(SORBENIX_STARTUP_GATE));
    env.insert(QStringLiteral("SORBENIX_EZXPHONE"), QStringLiteral(SORBENIX_EZXPHONE));
#endif
    process.setProcessEnvironment(env);
    QByteArray out, err;
    const int status = TestSupport::runToEnd(process, QStringLiteral("bash"),
        QStringList { Source + QLatin1Char('/') + script } + args, &out, &err, 240000);
    // Both streams are searched, so a row does not depend on which of them a script reports its
    // fault to.
    const QString said = QString::fromUtf8(out + err);
    if (fault.isEmpty()) {
        QVERIFY2(status == 0, qPrintable(said));
    } else {
        // The status has to be exactly 1. A script that bash can't find ends with 127, and such a
        // breakdown must not pass for a fault that was found.
        QVERIFY2(status == 1, qPrintable(QStringLiteral("exit %1: %2").arg(status).arg(said)));
        // The status alone could come from a different fault, so the output has to contain the
        // text that names this one.
        QVERIFY2(said.contains(fault), qPrintable(said));
    }
}

SORBENIX_TEST_GUILESS_MAIN(TestChecks)
#include "tst_checks.moc"
