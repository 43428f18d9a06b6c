// Something else than a file where the program reads or writes one, and phone paths that try
// to leave the phone: every place finishes at once and nothing outside the device root changes.
// Each kind of non-file runs in a process of its own, so that a place that hangs on it fails
// that row by name.

#include "desktopfixture.h"

#include "currenttheme.h"
#include "devicefile.h"
#include "livereload.h"
#include "menumodel.h"
#include "mymenu.h"
#include "shell.h"
#include "skincheck.h"
#include "skinfolder.h"
#include "trackpath.h"
#include "wallpaperchanger.h"
#include "zimage.h"
#include "zmsg.h"

#include <QDirIterator>
#include <QPixmap>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using DesktopFixture::Phone;

namespace {

// Used twice: as the path of the settings row, where notAFile() puts the non-file, and inside the
// settings lambda, which opens it. Both must name the same file or the row tests nothing.
constexpr char SettingsPath[] = "/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg";
// The content of the target file outside. The now playing row compares with the same text without
// its newline, so a change here needs one there too.
constexpr char Outside[] = "outside-the-phone\n";
// Long enough for a row's own process to start and finish; a hang takes for ever.
constexpr int RowMs = 8000;

// Every file below dir with its content, to see that nothing there changed.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // Keyed by path, so a file that was added, removed or rewritten makes two snapshots differ.
    QMap<QString, QByteArray> files;
    // Hidden and System are needed because the default listing leaves out dot files and, on Unix,
    // entries that are not regular files, and a stray write could leave either behind.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened still gets an entry, marked "?", so losing read access to
        // it also counts as a change.
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void notAFile_data();
    void notAFile();
    void climbingOut_data();
    void climbingOut();
    void normalisedPaths_data();
    void normalisedPaths();

private:
    // Both folders are new for each data row, because QtTest calls init() and cleanup() around
    // every row and not once per function.
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<QTemporaryDir> m_outside;
};

void TestHostileFiles::init()
{
    m_phone = std::make_unique<Phone>();
    m_outside = std::make_unique<QTemporaryDir>();
    QVERIFY(DesktopFixture::writeFile(m_outside->filePath(QStringLiteral("target")), Outside));
    // A real picture, so that a climb which did get out would load something and be noticed, and
    // not fail merely because the file is no image.
    QVERIFY(DesktopFixture::solidImage(8, 8, Qt::red)
                .save(m_outside->filePath(QStringLiteral("p.png")), "PNG"));
}

void TestHostileFiles::cleanup()
{
    m_phone.reset();
    m_outside.reset();
}

void TestHostileFiles::notAFile_data()
{
    // Each row pairs a phone path with the code that uses it. notAFile() puts the non-file at that
    // path and then calls the function with the same path.
    QTest::addColumn<QString>("phonePath");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<std::function<void(const QString &)>>("use");
    QTest::addColumn<QStringList>("warnings"); // each logged with the path, which it refuses

    // A non-file has to read as a file without the entry, so the default "def" comes back. The
    // link's target has no AM group either, so that holds for the link as well. The write then
    // must neither hang nor reach the target, which the snapshot in notAFile() checks.
    const std::function<void(const QString &)> settings = [](const QString &) {
        ZConfig config(Ezx::devicePath(QLatin1String(SettingsPath)));
        QCOMPARE(config.readEntry(QStringLiteral("AM"), QStringLiteral("Walltype"), "def"),
            QStringLiteral("def"));
        config.writeEntry(QStringLiteral("AM"), QStringLiteral("Icons"), 5);
    };
    const std::function<void(const QString &)> nowPlaying = [](const QString &) {
        // Reads may follow a link; anything else reads as no track.
        const QString line = TrackPath::nowPlaying();
        // The link row may give the target's line, with its newline gone; the other kinds have to
        // give an empty string.
        QVERIFY(line.isEmpty() || line == QLatin1String("outside-the-phone"));
    };
    // The channel ends in addrbk, as does the row's path /tmp/qcop-msg-addrbk, so sending this
    // message is what makes the program meet the non-file.
    const std::function<void(const QString &)> queue = [](const QString &) {
        ZMsg msg("EZX/Application/addrbk", "launchApp", false);
        msg << qint32 { 1 };
        msg.send();
    };
    const std::function<void(const QString &)> registryDump = [](const QString &) {
        Ezx::Shell::run(
            QStringLiteral("cat /usr/data_resource/preloadapps/SysRegistry > /tmp/AMmenu"));
    };
    // Runs an append and then an overwrite on the same path. This is why the folder row expects
    // two warnings, first "cannot append to" and then "cannot write", while the other kinds expect
    // just the first.
    const std::function<void(const QString &)> pid = [](const QString &) {
        Ezx::Shell::run(
            QStringLiteral("num=`ps | grep -i \"phone\" | sed -e '/grep/d' | awk '{ print $1 }'`; "
                           "echo \"PID = $num\" >> /tmp/pid"));
        Ezx::Shell::run(QStringLiteral("echo \"x\" > /tmp/pid"));
    };
    // Takes the folder, not the picture; the row's path is cover.jpg in that folder. The picture
    // stays null for the link too, since its target is text and no image.
    const std::function<void(const QString &)> cover = [](const QString &) {
        QPixmap picture;
        TrackPath::loadCover(picture, QStringLiteral("/mmc/mmca1/Music/"));
        QVERIFY(picture.isNull());
    };

    // The live reload's fingerprint and the skin check read the skin's settings.cfg.
    const std::function<void(const QString &)> skinSettings = [](const QString &phonePath) {
        // Goes from the settings file to its folder, as both calls below take the skin's folder on
        // the host: /skin/01/settings.cfg gives the host path of /skin/01.
        const QString skinDir = QFileInfo(Ezx::devicePath(phonePath)).path();
        LiveReload::fingerprint(QString(), skinDir);
        // The check has to report something, because a skin whose settings.cfg is no file must not
        // pass as a good one.
        QVERIFY(!SkinCheck::check(skinDir).isEmpty());
    };
    // Captures this and not the phone itself: QtTest calls the _data function before init(), so
    // m_phone is first looked up when the row runs.
    const std::function<void(const QString &)> menuRow = [this](const QString &phonePath) {
        const QByteArray id = "e0000000-0000-0000-0000-000000000001";
        // The registry gives the program a BigIcon at the non-file, and the menu tree lists that
        // program in the main menu. Without either of the two the menu would never look at the
        // path.
        QVERIFY(m_phone->write(QStringLiteral("/usr/data_resource/preloadapps/SysRegistry"),
            "[" + id + "]\nName = Row\nBigIcon = " + phonePath.toUtf8() + "\nType = 2\n"));
        QVERIFY(m_phone->write(QStringLiteral("/ezxlocal/download/appwrite/am/UserMenuTree"),
            "[" + QByteArray(Menu::MainMenuId) + "]\nItems = " + id + "\n"));
        // Its row and its big picture are loaded as the menu opens.
        MyMenu menu(QStringLiteral("Principal"));
        // Finding the slot's picture widget shows that the menu was still built although the
        // picture could not be used.
        QVERIFY(menu.findChild<ZImage *>(QStringLiteral("slotImage1")));
    };

    struct Place
    {
        const char *name;
        QString path;
        std::function<void(const QString &)> use;
    };
    // Eight places with four kinds each give 32 rows.
    const Place places[] = {
        { "settings file", QLatin1String(SettingsPath), settings },
        { "now playing", QStringLiteral("/tmp/rbcurrent"), nowPlaying },
        { "queue file", QStringLiteral("/tmp/qcop-msg-addrbk"), queue },
        { "registry dump", QStringLiteral("/tmp/AMmenu"), registryDump },
        { "pid file", QStringLiteral("/tmp/pid"), pid },
        { "cover", QStringLiteral("/mmc/mmca1/Music/cover.jpg"), cover },
        { "skin settings.cfg", QStringLiteral("/skin/01/settings.cfg"), skinSettings },
        { "menu row picture", QStringLiteral("/mmc/mmca1/row.png"), menuRow },
    };
    // The places that say so; the others pass the file by, or read it as empty.
    const QMap<QString, QStringList> warnings {
        { "settings file, folder", { "cannot write" } },
        { "registry dump, folder", { "cannot write" } },
        { "pid file, fifo", { "cannot append to" } },
        { "pid file, device", { "cannot append to" } },
        { "pid file, link out", { "cannot append to" } },
        { "pid file, folder", { "cannot append to", "cannot write" } },
    };
    for (const Place &place : places) {
        for (const char *kind : { "fifo", "device", "link out", "folder" }) {
            // The row's name is also the key into warnings. A key there that does not match
            // exactly, such as one without the space after the comma, gives an empty list and so
            // expects no warning.
            const QString row = QStringLiteral("%1, %2").arg(QLatin1String(place.name), kind);
            QTest::newRow(qPrintable(row))
                << place.path << QString(kind) << place.use << warnings.value(row);
        }
    }
}

void TestHostileFiles::notAFile()
{
    QFETCH(QString, phonePath);
    QFETCH(QString, kind);
    QFETCH(std::function<void(const QString &)>, use);
    QFETCH(QStringList, warnings);
    SORBENIX_ROW_IN_OWN_PROCESS(RowMs);

    const QString hostPath = m_phone->path(phonePath);
    // Makes the parent folder alone. The last part of the path must not exist yet, as mkfifo(),
    // mknod() and the link all fail on a name that is taken.
    QVERIFY(QDir().mkpath(QFileInfo(hostPath).absolutePath()));
    if (kind == QLatin1String("fifo")) {
        // Opening a fifo for reading normally blocks until someone opens it for writing, and
        // nobody does here, so a careless open hangs the row.
        QCOMPARE(::mkfifo(QFile::encodeName(hostPath).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // An endless one, as /dev/zero.
        if (::mknod(QFile::encodeName(hostPath).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
            QSKIP("this machine makes no device nodes");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(hostPath));
    } else {
        // A write that follows this link changes the file outside, and the comparison of the
        // snapshots shows it.
        QVERIFY(QFile::link(m_outside->filePath(QStringLiteral("target")), hostPath));
    }
    // A queue file is sent live when it cannot be used, and the registry dump needs a source.
    m_phone->write(QStringLiteral("/usr/data_resource/preloadapps/SysRegistry"), "[a]\nb = c\n");
    // Taken after the set-up and right before the use, so that any difference comes from the code
    // under test.
    const auto before = snapshot(m_outside->path());

    // Expected warnings have to be announced before the code that logs them runs.
    for (const QString &warning : warnings)
        TestMain::expectWarning(qPrintable(warning), hostPath);
    use(phonePath);

    QCOMPARE(snapshot(m_outside->path()), before);
    const QFileInfo outsideTarget(m_outside->filePath(QStringLiteral("target")));
    // The target must also still be a regular file, and not have been swapped for something else.
    QVERIFY(outsideTarget.isFile());
}

void TestHostileFiles::climbingOut_data()
{
    QTest::addColumn<std::function<bool(const QString &)>>("readsOutside");
    // QtTest fails a test when an announced message does not arrive, so this number has to be
    // exact and not an upper limit.
    QTest::addColumn<int>("refused"); // how many climbs the program refuses, saying so

    // Each returns true when something of the folder outside reached the program.
    QTest::newRow("now playing track") << std::function<bool(const QString &)>(
        [this](const QString &outside) {
            // The first ".." takes back /MMC and the second already steps above the phone's root.
            // With the outside folder /tmp/abc the line reads /MMC/../../../tmp/abc/x.mp3.
            const QString up = QStringLiteral("/MMC/../../..") + outside + QStringLiteral("/x.mp3");
            m_phone->write(QStringLiteral("/tmp/rbcurrent"), up.toUtf8() + '\n');
            QPixmap picture;
            // Follows the track's path through every stage, from the file to the folder to the
            // mapped folder to the cover, so a climb may be stopped at any of them.
            TrackPath::loadCover(
                picture, TrackPath::mapRoot(TrackPath::directory(TrackPath::nowPlaying())));
            return !picture.isNull();
        }) << 2; // the folder's picture, then the cover
    QTest::newRow("wallpaper") << std::function<bool(const QString &)>([](const QString &outside) {
        const QString up = QStringLiteral("/../../../../../../..") + outside + "/p.png";
        // A refused path comes back from devicePath() as an empty string, and QFileInfo says of an
        // empty path that it does not exist.
        return QFileInfo(Ezx::devicePath(up)).exists();
    }) << 1;
    QTest::newRow("animation") << std::function<bool(const QString &)>([](const QString &outside) {
        const QString up = QStringLiteral("/mmc/../..") + outside + "/p.png";
        return QFileInfo(Ezx::devicePath(up)).exists();
    }) << 1;
    QTest::newRow("current theme") << std::function<bool(const QString &)>(
        [this](const QString &outside) {
            // The climb is stored as the current skin, so it is met when currentDir() reads the
            // setting back and not when it is written.
            ZConfig(
                m_phone->path(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg")))
                .writeEntry(QStringLiteral("THEME_GROUP_LOG"), QStringLiteral("CurrentSkin"),
                    QStringLiteral("/ezxlocal/../..") + outside);
            return !Ezx::Theme::currentDir().isEmpty();
        }) << 1;
    QTest::newRow("skin name") << std::function<bool(const QString &)>([](const QString &outside) {
        // A skin folder outside: its settings and a picture of it.
        QDir(outside).mkpath(QStringLiteral("x"));
        // With these files in place a name that did resolve would give a wallpaper entry and an
        // existing picture, so each check below could really come out true.
        DesktopFixture::writeFile(
            outside + QStringLiteral("/x/settings.cfg"), "[SCREEN]\nWallpaper = p.png\n");
        QFile::copy(outside + QStringLiteral("/p.png"), outside + QStringLiteral("/x/p.png"));
        const QString up = QStringLiteral("../../../../../../../..") + outside + "/x";
        // Each bad name is warned about once, however often it is resolved.
        const QRegularExpression warning(QStringLiteral("is not a skin name"));
        // Two messages for two bad names: the long climb, which is resolved three times below, and
        // the plain "..".
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::ignoreMessage(QtWarningMsg, warning);
        const QString app = DesktopFixture::appDirectory();
        const ZConfig skin(Skins::settingsFile(app, up), false);
        return !skin.readEntry(QStringLiteral("SCREEN"), QStringLiteral("Wallpaper")).isEmpty()
            || QFileInfo::exists(Skins::file(app, up, QStringLiteral("p.png")))
            || !Skins::folder(app, QStringLiteral("..")).isEmpty()
            || !Skins::folder(app, up).isEmpty();
    }) << 0; // a skin name is no phone path: refused as no skin
    QTest::newRow("changer folder") << std::function<bool(const QString &)>(
        [](const QString &outside) {
            // Either sign counts as having read outside: a scan that says it succeeded, or a
            // picture added to the list.
            QStringList images;
            return WallpaperChanger::scanFolder(
                       QStringLiteral("/mmc/mmca1/../../..") + outside, &images)
                || !images.isEmpty();
        }) << 1;
}

void TestHostileFiles::climbingOut()
{
    QFETCH(std::function<bool(const QString &)>, readsOutside);
    QFETCH(int, refused);
    // Each ignoreMessage() covers one message, hence one call per refusal. The outside path is
    // escaped because a temporary folder's name may hold characters with a meaning in a pattern.
    for (int i = 0; i < refused; ++i)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^refused a path that leaves the phone: \".*")
                + QRegularExpression::escape(m_outside->path())));
    // The folder outside, as a path from the phone's root: the climb has to leave the root.
    QVERIFY(!readsOutside(m_outside->path()));
}

void TestHostileFiles::normalisedPaths_data()
{
    QTest::addColumn<QString>("phonePath");
    // An empty string here means that the path is refused, which is why even an empty phone path
    // normalises to "/" and not to itself.
    QTest::addColumn<QString>("normalised");

    QTest::newRow("plain") << "/tmp/pid"
                           << "/tmp/pid";
    QTest::newRow("relative") << "tmp/pid"
                              << "/tmp/pid";
    QTest::newRow("dots inside") << "/mmc/./mmca1/../mmca1//a.jpg"
                                 << "/mmc/mmca1/a.jpg";
    QTest::newRow("folder keeps slash") << "/mmc/mmca1/"
                                        << "/mmc/mmca1/";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("empty is root") << ""
                                   << "/";
    QTest::newRow("back to root") << "/mmc/.."
                                  << "/";
    // One ".." more than in the row before: the first takes back mmc, the second would go above
    // the root, so the whole path is refused and not cut off at "/".
    QTest::newRow("one too many") << "/mmc/../.."
                                  << "";
    QTest::newRow("leading climb") << "../etc/passwd"
                                   << "";
    QTest::newRow("card climb") << "/MMC/../../../outside/x.mp3"
                                << "";
    // System calls read a path up to the first NUL, so this one would name /tmp/a. The NUL is
    // added as a QChar to make it part of the string.
    QTest::newRow("NUL") << QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b") << "";
    // Just a whole part that is "." or ".." is special; dots at the start or end of a longer name,
    // or three of them, are ordinary.
    QTest::newRow("dots in names") << "/a/..b/c../..."
                                   << "/a/..b/c../...";
}

void TestHostileFiles::normalisedPaths()
{
    QFETCH(QString, phonePath);
    QFETCH(QString, normalised);
    QCOMPARE(Ezx::normalisedPhonePath(phonePath), normalised);
    if (normalised.isEmpty()) {
        TestMain::expectWarning("refused a path that leaves the phone:", phonePath);
        QCOMPARE(Ezx::devicePath(phonePath), QString());
    } else {
        // deviceRoot() brings the slash at the join, so the leading one is dropped: /tmp/pid
        // becomes the root followed by tmp/pid, and "/" becomes the root itself.
        QCOMPARE(Ezx::devicePath(phonePath), Ezx::deviceRoot() + normalised.mid(1));
    }
}

DESKTOP_TEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
