// The cost of opening the application menu (a new MyMenu: the registry dump made again, the
// main menu loaded and drawn) and of entering a folder from it, on registries of 100, 1000 and
// 10 000 entries, against one parse of the dump those registries make.
//
// bench_menu [--size N] [--only parse|open|enter] [--runs R]
//
// The main menu lists every application and one folder; the folder lists half of them. Every
// time is the best of R runs (default 9). Before the folder is entered the bench waits 100 ms,
// as a user would before pressing a key: readers compare the bytes of a file changed within the
// last moments, and the dump has just been made when the menu opens.

#include "devicepath.h"
#include "menumodel.h"
#include "mymenu.h"
#include "startup.h"
#include "zapplication.h"
#include "zconfig.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

namespace {

const QString Folder = QStringLiteral("f0000000-0000-0000-0000-000000000001");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray entryId(int n)
{
    return QByteArray::number(0x10000000 + n, 16) + "-05c6-45aa-8938-"
        + QByteArray::number(0x630590000000LL + n, 16);
}

// A phone whose registries hold size entries: applications split between the system registry
// and the user's, half with a theme icon, half with an icon file beside the application.
bool makePhone(int size)
{
    QByteArray system;
    QByteArray user;
    QList<QByteArray> ids;
    for (int n = 0; n + 1 < size; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray id = entryId(n);
        ids << id;
        QByteArray &registry = n % 4 == 3 ? user : system;
        registry += "[" + id + "]\nName = Application " + number
            + "\nDirectory = ../../usr/SYSqtapp/app" + number + "\nExec = app" + number
            + "\nBigIcon = " + (n % 2 ? QByteArray("icons/app_usr.png") : "app_small")
            + "\nType = 2\n\n";
    }
    system += "[" + Folder.toLatin1() + "]\nName = Folder\nBigIcon = app_small\nType = 1\n";
    const QByteArray mainItems = Folder.toLatin1() + ";" + ids.join(';');
    const QByteArray folderItems = ids.mid(0, qMax<qsizetype>(1, ids.size() / 2)).join(';');
    QImage icon(40, 40, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    const QString theme = QStringLiteral("/usr/language/theme/Bench");
    QDir().mkpath(Ezx::devicePath(theme));
    return writeFile(Ezx::devicePath(QStringLiteral("/usr/data_resource/preloadapps/SysRegistry")),
               system)
        && writeFile(
            Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/am/UserRegistry")), user)
        && writeFile(Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/am/UserMenuTree")),
            "[" + QByteArray(Menu::MainMenuId) + "]\nItems = " + mainItems + "\n\n["
                + Folder.toLatin1() + "]\nItems = " + folderItems + "\n")
        && writeFile(
            Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg")),
            "[THEME_GROUP_LOG]\nCurrentSkin = " + theme.toLatin1() + "\n")
        && icon.save(Ezx::devicePath(theme + QStringLiteral("/app_small.png")))
        && icon.save(Ezx::devicePath(theme + QStringLiteral("/app_big.png")));
}

void settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// The three measured steps, apart so that callgrind can count each alone
// (--toggle-collect='*measuredParse*' and so on).
Q_NEVER_INLINE QString measuredParse(const QString &path)
{
    const ZConfig dump(path, false);
    return dump.readEntry(Folder, QStringLiteral("Name"));
}

Q_NEVER_INLINE MyMenu *measuredOpen()
{
    return new MyMenu(QStringLiteral("Principal"));
}

Q_NEVER_INLINE void measuredEnter(MyMenu &menu)
{
    menu.mClicked();
}

template<typename F> qint64 bestOf(int runs, F f)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run)
        best = std::min(best, f());
    return best;
}

// Each run parses a copy of its own, so none finds the parse cached.
qint64 parseNs(int runs)
{
    const QString dump = Ezx::devicePath(QStringLiteral("/tmp/AMmenu"));
    QFile source(dump);
    if (!source.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = source.readAll();
    QStringList copies;
    for (int run = 0; run < runs; ++run) {
        copies << dump + QString::number(run);
        writeFile(copies.last(), bytes);
    }
    settle();
    int run = 0;
    return bestOf(runs, [&] {
        QElapsedTimer timer;
        timer.start();
        const QString name = measuredParse(copies.at(run++));
        const qint64 ns = timer.nsecsElapsed();
        return name == QLatin1String("Folder") ? ns : -1;
    });
}

qint64 openNs(int runs)
{
    return bestOf(runs, [] {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<MyMenu> menu(measuredOpen());
        return timer.nsecsElapsed();
    });
}

// Making the dump alone, the part of opening that writes a file.
qint64 dumpNs(int runs)
{
    return bestOf(runs, [] {
        QElapsedTimer timer;
        timer.start();
        Startup::dumpRegistry();
        return timer.nsecsElapsed();
    });
}

qint64 enterNs(int runs)
{
    return bestOf(runs, [] {
        std::unique_ptr<MyMenu> menu(measuredOpen());
        settle();
        // The folder stands first in the main menu.
        QElapsedTimer timer;
        timer.start();
        measuredEnter(*menu);
        const qint64 ns = timer.nsecsElapsed();
        return Menu::model().menuFolder == Folder ? ns : -1;
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    QTemporaryDir root;
    QTemporaryDir program;
    qputenv("EZX_ROOT", root.path().toUtf8());
    qputenv("EZX_APP_NAME", "Sorbenix");
    const QString appDir = program.path() + QLatin1Char('/');
    writeFile(appDir + QStringLiteral("languages/en-us"),
        "[COMMON]\nMENU_SELECT = Select\nMENU_BACK = Back\n[TRANSLATE]\nMAIN = Main Menu\n"
        "Folder = Folder\nApplication 7 = Seven\n");
    QFile::copy(QStringLiteral(SORBENIX_SOURCE_DIR "/data/null.png"), appDir + "null.png");
    QDir().mkpath(Ezx::devicePath(QStringLiteral("/tmp")));

    QByteArray argv0 = (appDir + QStringLiteral("sorbenix")).toUtf8();
    int appArgc = 1;
    char *appArgv[] = { argv0.data(), nullptr };
    ZApplication app(appArgc, appArgv);

    QCommandLineParser parser;
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("Only this size."), QStringLiteral("N"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
        QStringLiteral("Only parse, open or enter."), QStringLiteral("step"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per figure."),
        QStringLiteral("R"), QStringLiteral("9"));
    parser.addOptions({ sizeOption, onlyOption, runsOption });
    parser.addHelpOption();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    parser.process(args);
    const int runs = qMax(1, parser.value(runsOption).toInt());
    const QString only = parser.value(onlyOption);
    QList<int> sizes = { 100, 1000, 10000 };
    if (parser.isSet(sizeOption))
        sizes = { parser.value(sizeOption).toInt() };

    std::printf("%8s %9s %9s %13s %9s %11s %12s %14s %15s\n", "entries", "parse ms", "open ms",
        "of which dump", "enter ms", "open/parse", "enter/parse", "open ns/entry",
        "enter ns/entry");
    for (int size : std::as_const(sizes)) {
        if (!makePhone(size)) {
            std::fprintf(
                stderr, "bench_menu: cannot write the phone in %s\n", qPrintable(root.path()));
            return 1;
        }
        // The first menu pays for fonts and the icon cache; it is not counted.
        delete new MyMenu(QStringLiteral("Principal"));
        const qint64 open = only.isEmpty() || only == QLatin1String("open") ? openNs(runs) : 0;
        const qint64 dump = only.isEmpty() ? dumpNs(runs) : 0;
        const qint64 enter = only.isEmpty() || only == QLatin1String("enter") ? enterNs(runs) : 0;
        const qint64 parse = only.isEmpty() || only == QLatin1String("parse") ? parseNs(runs) : 0;
        if (open < 0 || enter < 0 || parse < 0) {
            std::fprintf(stderr, "bench_menu: a step did not do its work at size %d\n", size);
            return 1;
        }
        const double p = parse > 0 ? double(parse) : 1.0;
        std::printf("%8d %9.3f %9.3f %13.3f %9.3f %11.2f %12.2f %14.0f %15.0f\n", size, parse / 1e6,
            open / 1e6, dump / 1e6, enter / 1e6, open / p, enter / p, double(open) / size,
            double(enter) / size);
    }
    return 0;
}
