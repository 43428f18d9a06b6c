// Profiles: what "ezxphone profile save" writes restores onto a fresh phone with no difference
// left, each single change of the setup is one line in the user's terms, a bad profile is
// refused by its line and leaves the phone's files as they were, and an embedded skin never
// writes into somebody else's skin folder.

#include "filetree.h"
#include "phoneprofile.h"
#include "profile.h"
#include "profilefacts.h"
#include "testmain.h"
#include "testprogram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Sim::Profile;

namespace {

// Absolute paths inside the phone. The tests append them to the host root that newPhone returns,
// so the leading slash is what joins the two parts.
constexpr char ConfigFile[] = "/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg";
constexpr char SystemFile[] = "/ezxlocal/download/appwrite/setup/ezx_system.cfg";
// The id a shortcut gets in Exec when a row makes it start the camera. One row also expects it
// word for word in the line shown to the user.
constexpr char Camera[] = "{e9d39087-3c7e-4cdd-a5ff-2669eb4a542a}";

// The line (from 1) of the first line of text that starts with start.
int lineOf(const QByteArray &text, const QByteArray &start)
{
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(start))
            return int(i + 1);
    }
    // A start that no line has gives 0, which is also the value error.line has when nothing is
    // wrong. It can therefore never pass for a real line number, as those count from 1.
    return 0;
}

// A file that cannot be opened reads as no bytes, just like an empty one. Callers that build on
// the content check for a known text first.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders on the way, then replaces the whole file. A short write counts as a failure.
// The file is closed on return, so a program started afterwards can read it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file of a phone by its path, with its bytes.
QMap<QString, QByteArray> filesOf(const QString &root)
{
    QMap<QString, QByteArray> files;
    // Hidden is needed because the iterator leaves dot files out by default, and a stray one
    // written by a restore would then go unnoticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // What lies under /proc is kept out of the map, so a change there does not count as a
        // change of the phone's files.
        if (!path.startsWith(root + QStringLiteral("/proc")))
            files.insert(path, fileBytes(path));
    }
    return files;
}

Profile parsed(const QByteArray &text)
{
    Sim::ProfileError error;
    const Profile profile = Sim::readProfile(text, &error);
    // QVERIFY2 leaves its function with a plain return, which a function that returns a Profile
    // cannot have, hence the lambda. A failure marks the test as failed but only leaves the
    // lambda: the caller still gets the profile and goes on.
    [&] { QVERIFY2(error.line == 0, qPrintable(error.reason)); }();
    return profile;
}

} // namespace

// The slots share m_dir and m_saved, which initTestCase fills. Each phone gets a name of its own
// under m_dir, so what one test does to a phone is not seen by another.
class TestProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void saveRestoreDiffRoundTrip();
    // Qt Test calls a _data slot before the slot of the same name and after initTestCase, so the
    // rows can be cut from m_saved.
    void singleChangeIsOneLine_data();
    void singleChangeIsOneLine();
    void badProfileIsRefusedByItsLine_data();
    void badProfileIsRefusedByItsLine();
    void embeddedSkinGoesOnlyWhereNoOtherIs();

private:
    // A fresh copy of the demo phone; its host root.
    QString newPhone(const QString &name);
    int ezxphone(const QString &root, const QStringList &args, QByteArray *out = nullptr,
        QByteArray *err = nullptr);

    QTemporaryDir m_dir;
    QByteArray m_saved; // the demo phone's profile, as saved
};

void TestProfile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(QStringLiteral(EZXPHONE)));
    // Saves the untouched demo phone once. The file demo.profile stays in m_dir, because
    // saveRestoreDiffRoundTrip compares another phone against it later.
    const QString root = newPhone(QStringLiteral("demo"));
    const QString path = m_dir.filePath(QStringLiteral("demo.profile"));
    QCOMPARE(ezxphone(root, { QStringLiteral("profile"), QStringLiteral("save"), path }), 0);
    m_saved = fileBytes(path);
    // The leading line end proves that the header stands at the start of a line, which lineOf
    // relies on. The next check makes sure the profile is complete, so that a row which cuts it
    // short really takes something away.
    QVERIFY(m_saved.contains("\n[ezx_sorbenix.cfg PROGRAMS]\n"));
    QVERIFY(m_saved.endsWith("\n[End]\n"));
}

QString TestProfile::newPhone(const QString &name)
{
    const QString root = m_dir.filePath(name);
    // The name must be unused, or files of an earlier phone would mix with the copy. As in parsed,
    // the lambda lets QVERIFY be used in a function that returns a value, and a failure here does
    // not stop the caller.
    [&] {
        QVERIFY(!QFileInfo::exists(root));
        QVERIFY(TestSupport::copyTree(QStringLiteral(DEMO_PHONE), root, TestSupport::Links::Skip));
    }();
    return root;
}

// Runs the real program to its end on the phone at root and returns what runToEnd reports. The
// tests expect 0 for success, 1 for a diff that finds something and 2 for a refused restore.
int TestProfile::ezxphone(
    const QString &root, const QStringList &args, QByteArray *out, QByteArray *err)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is passed on as it is. insert replaces an EZX_ROOT inherited
    // from the shell, so the program works on the test's copy and not on whatever that variable
    // named.
    env.insert(QStringLiteral("EZX_ROOT"), root);
    process.setProcessEnvironment(env);
    return TestSupport::runToEnd(process, QStringLiteral(EZXPHONE), args, out, err);
}

void TestProfile::saveRestoreDiffRoundTrip()
{
    // A phone whose setup the user changed: a shortcut, the wallpaper, the time format.
    const QString mine = newPhone(QStringLiteral("mine"));
    // The starting configuration comes from the backup file beside the program, not from the
    // phone. Its edited text then becomes the phone's whole configuration file.
    QByteArray config = fileBytes(QFileInfo(QStringLiteral(EZXPHONE)).absolutePath()
        + QStringLiteral("/ezxsorbenixbackup.cfg"));
    // replace does nothing when its text is not found, so an altered backup file would leave the
    // setup unchanged without a word. This check catches that for the shortcut.
    QVERIFY(config.contains("Program3 = Recent Calls\n"));
    config.replace("Program3 = Recent Calls\n", "Program3 = Camera\n")
        .replace(
            "Walltype = Default\n", "Walltype = Wallchanger\nWall = /mmc/mmca1/Images/Dunes.png\n")
        .replace("Wallpath = /mmc/mmca1/Images\n", "Wallpath = No\n");
    QVERIFY(writeBytes(mine + QLatin1String(ConfigFile), config));
    QByteArray system = fileBytes(mine + QLatin1String(SystemFile));
    QVERIFY(writeBytes(
        mine + QLatin1String(SystemFile), system.replace("TimeFormat = 0", "TimeFormat = 1")));
    const QString path = m_dir.filePath(QStringLiteral("mine.profile"));
    QCOMPARE(ezxphone(mine, { QStringLiteral("profile"), QStringLiteral("save"), path }), 0);

    // Restored on a fresh phone, it says what it changed, and then nothing differs.
    const QString fresh = newPhone(QStringLiteral("fresh"));
    QByteArray out;
    QCOMPARE(
        ezxphone(fresh, { QStringLiteral("profile"), QStringLiteral("restore"), path }, &out), 0);
    // Just the three user changes may appear, in this order. The shortcut's Exec3 was not edited,
    // yet the new name alone is enough for a line. Empty lines are dropped, so the final line end
    // does not count as an entry.
    QCOMPARE(QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        QStringList({ QStringLiteral("shortcut 3: Recent Calls → Camera"),
            QStringLiteral("wallpaper: theme → /mmc/mmca1/Images/Dunes.png"),
            QStringLiteral("time format: 12-hour → 24-hour") }));
    // Still holds the three lines of the restore, and the diff below has to print nothing.
    out.clear();
    QCOMPARE(
        ezxphone(fresh,
            { QStringLiteral("profile"), QStringLiteral("diff"), path, QStringLiteral("phone") },
            &out),
        0);
    QCOMPARE(out, QByteArray());
    // The counter-check: the restored phone now differs from the demo profile, so diff has to
    // return 1. Without it, a diff that returned 0 for any input would pass the check above.
    QCOMPARE(ezxphone(fresh,
                 { QStringLiteral("profile"), QStringLiteral("diff"),
                     m_dir.filePath(QStringLiteral("demo.profile")), QStringLiteral("phone") },
                 &out),
        1);
}

// Each row replaces from with to in the saved profile and gives the one line expected for it. An
// empty line means that the edit must not count as a difference.
void TestProfile::singleChangeIsOneLine_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("line");

    // Three keys change here, but they belong to one shortcut, so the user sees one line. As the
    // names differ, the line leaves out the id and the icon.
    QTest::newRow("a shortcut") << QByteArray(
        "Program3 = Recent Calls\nExec3 = {ce59717d-fb23-4b7c-8800-25ce613f4042}\nIcon3 = "
        "calllog_small\n")
                                << QByteArray("Program3 = Camera\nExec3 = ") + Camera
            + "\nIcon3 = camera_small\n"
                                << QStringLiteral("shortcut 3: Recent Calls → Camera");
    // With the name the same on both sides, "Recent Calls → Recent Calls" would say nothing. The
    // line therefore adds what the shortcut starts and its icon, although the icon did not change.
    QTest::newRow("only what a shortcut starts")
        << QByteArray("Exec3 = {ce59717d-fb23-4b7c-8800-25ce613f4042}\n")
        << QByteArray("Exec3 = ") + Camera + "\n"
        << QStringLiteral(
               "shortcut 3: Recent Calls (starts {ce59717d-fb23-4b7c-8800-25ce613f4042}, "
               "icon calllog_small) → Recent Calls (starts %1, icon calllog_small)")
               .arg(QLatin1String(Camera));
    // Only the count goes from 8 to 7. The keys of the eighth shortcut stay in the text, but lie
    // beyond the count and so read as none.
    QTest::newRow("one shortcut fewer") << QByteArray("Icons = 8\n") << QByteArray("Icons = 7\n")
                                        << QStringLiteral("shortcut 8: Alarm Clock → none");
    // The group header is part of the replaced text because shortcuts and buttons both use
    // numbered Program keys. It ties the edit to button 1.
    QTest::newRow("a button") << QByteArray("[ezx_sorbenix.cfg BUTTONS]\nProgram1 = Notes\n")
                              << QByteArray("[ezx_sorbenix.cfg BUTTONS]\nProgram1 = Camera\n")
                              << QStringLiteral("button 1 (side key): Notes → Camera");
    // Wallpath is left as it was, so the changer has a folder to go through and the line names
    // that folder instead of a picture.
    QTest::newRow("the wallpaper's kind")
        << QByteArray("Walltype = Default\n") << QByteArray("Walltype = Wallchanger\n")
        << QStringLiteral(
               "wallpaper: theme → the pictures of /mmc/mmca1/Images, a new one every 5 min");
    // Wall names the picture and Wallpath = No switches the folder off. With the kind that makes
    // three edits, again shown as one line.
    QTest::newRow("a wallpaper picture")
        << QByteArray("Walltype = Default\nWallpath = /mmc/mmca1/Images\n")
        << QByteArray("Walltype = Wallchanger\nWall = /mmc/mmca1/Images/Dunes.png\nWallpath = No\n")
        << QStringLiteral("wallpaper: theme → /mmc/mmca1/Images/Dunes.png");
    // While Walltype is Default, the theme's wallpaper shows, so a Wall key that the changer left
    // behind makes no difference to the user.
    QTest::newRow("the changer's picture as it moves on")
        << QByteArray("Walltype = Default\n")
        << QByteArray("Walltype = Default\nWall = /mmc/mmca1/Images/Dunes.png\n") << QString();
    QTest::newRow("the skin") << QByteArray("WallclockSelected = 01\n")
                              << QByteArray("WallclockSelected = 02\n")
                              << QStringLiteral("skin: 01 → 02");
    QTest::newRow("the time format")
        << QByteArray("TimeFormat = 0\n") << QByteArray("TimeFormat = 1\n")
        << QStringLiteral("time format: 12-hour → 24-hour");
    QTest::newRow("the theme") << QByteArray("CurrentSkin = /usr/language/theme/Sky\n")
                               << QByteArray("CurrentSkin = /usr/language/theme/Night\n")
                               << QStringLiteral(
                                      "theme: /usr/language/theme/Sky → /usr/language/theme/Night");
    // Taking the key out has to equal its value of 0, otherwise a profile without the key would
    // show a change nobody made.
    QTest::newRow("a missing key is its default")
        << QByteArray("BarStyle = 0\n") << QByteArray() << QString();
}

void TestProfile::singleChangeIsOneLine()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, line);
    // A from text that is not in the profile would leave it unchanged, and the rows that expect no
    // line would pass without testing anything.
    QVERIFY2(m_saved.contains(from), from);
    const Profile before = parsed(m_saved);
    // replace edits in place, so it works on a copy: the later rows and tests need m_saved as it
    // was saved.
    QByteArray changed = m_saved;
    const Profile after = parsed(changed.replace(from, to));
    QCOMPARE(Sim::profileDifferences(before, after),
        line.isEmpty() ? QStringList() : QStringList { line });
    QCOMPARE(Sim::profileDifferences(before, before), QStringList());
}

// Each row is a damaged copy of the saved profile, the line the reader has to name and a part of
// its reason. The numbers are looked up with lineOf, so they still fit when the demo phone gains
// or loses a key.
void TestProfile::badProfileIsRefusedByItsLine_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray good = m_saved;
    const int format = lineOf(good, "Format = ");
    const int walltype = lineOf(good, "Walltype = ");
    QTest::newRow("another format") << QByteArray(good).replace("Format = 1",
        "Format = 2") << format << QStringLiteral("profile format 2; this ezxphone reads format 1");
    // Keeps six bytes of the Walltype line, so the text ends in "Wallty" without a line end and
    // that line is the one to blame.
    QTest::newRow("cut inside a line")
        << good.left(good.indexOf("Walltype = ") + 6) << walltype << QStringLiteral("cut short");
    // What is left ends with a whole line, so no line is broken. The error names the line after
    // it, where the removed header stood and the text should have gone on.
    QTest::newRow("cut at a line end") << good.left(good.indexOf("[ezx_sorbenix.cfg PROGRAMS]"))
                                       << lineOf(good, "[ezx_sorbenix.cfg PROGRAMS]")
                                       << QStringLiteral("ends before its [End] line");
    QTest::newRow("a mistyped key") << QByteArray(good).replace("Walltype = ", "Walltpye = ")
                                    << walltype << QStringLiteral("holds no key Walltpye");
    QTest::newRow("a number that is none")
        << QByteArray(good).replace("Icons = 8", "Icons = eight") << lineOf(good, "Icons = ")
        << QStringLiteral("Icons 'eight' is not a number");
    // Buttons go up to 8, so 9 is out of range. The search text includes Browser because the
    // shortcuts have a Program8 too, and lineOf on the key alone could find that one.
    QTest::newRow("a button that is none")
        << QByteArray(good).replace("Program8 = Browser", "Program9 = Browser")
        << lineOf(good, "Program8 = Browser") << QStringLiteral("numbered 1 to 8");
    QTest::newRow("an unknown group")
        << QByteArray(good).replace("[ezx_theme.cfg THEME_GROUP_LOG]", "[ezx_notepad.cfg NOTES]")
        << lineOf(good, "[ezx_theme.cfg")
        << QStringLiteral("a profile has no group [ezx_notepad.cfg NOTES]");
    QTest::newRow("a line that is no entry") << QByteArray(good).replace("Walltype = Default",
        "Walltype Default") << walltype << QStringLiteral("neither a group header");
    // The first Walltype is fine. The repeat is the one refused, hence one line further down.
    QTest::newRow("a key twice") << QByteArray(good).replace(
        "Walltype = Default\n", "Walltype = Default\nWalltype = Wallclock\n")
                                 << walltype + 1 << QStringLiteral("a second Walltype");
    QTest::newRow("not a profile")
        << QByteArray("[AM]\nWalltype = Default\n") << 1 << QStringLiteral("not a profile");
}

void TestProfile::badProfileIsRefusedByItsLine()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, line);
    QFETCH(QString, reason);
    // The library reads the profile first. Below, the program gets the same bytes and has to name
    // the same line.
    Sim::ProfileError error;
    Sim::readProfile(profile, &error);
    QCOMPARE(error.line, line);
    QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));

    // The phone is left byte for byte as it was.
    const QString root
        = newPhone(QStringLiteral("refused-") + QString::fromLatin1(QTest::currentDataTag()));
    QByteArray config = fileBytes(QFileInfo(QStringLiteral(EZXPHONE)).absolutePath()
        + QStringLiteral("/ezxsorbenixbackup.cfg"));
    // Seven shortcuts on the phone against eight in most rows' profiles: a restore that wrote a
    // part before it refused would change the file. On a phone equal to the profile, such a write
    // would not show.
    QVERIFY(writeBytes(root + QLatin1String(ConfigFile), config.replace("Icons = 8", "Icons = 7")));
    const QMap<QString, QByteArray> before = filesOf(root);
    const QString path = m_dir.filePath(QStringLiteral("bad.profile"));
    QVERIFY(writeBytes(path, profile));
    QByteArray err;
    // A refused profile has its own exit code, 2, apart from the 1 that diff gives for
    // differences.
    QCOMPARE(ezxphone(root, { QStringLiteral("profile"), QStringLiteral("restore"), path }, nullptr,
                 &err),
        2);
    QVERIFY2(err.contains(QStringLiteral(": line %1: ").arg(line).toUtf8()), err);
    QCOMPARE(filesOf(root), before);
}

void TestProfile::embeddedSkinGoesOnlyWhereNoOtherIs()
{
    // Stands in for the folder of the program, whose skins lie in screen/NAME. Both phones below
    // are restored with this same folder, which is how the second one meets the skin left by the
    // first.
    const QString program = m_dir.filePath(QStringLiteral("program"));
    const QString root = newPhone(QStringLiteral("skinned"));
    Profile profile = parsed(QByteArray(std::as_const(m_saved))
                                 .replace("WallclockSelected = 01", "WallclockSelected = 10"));
    // The skin's name has to match the WallclockSelected set above, so that the phone selects the
    // skin the profile carries.
    profile.set(QLatin1String(Sim::SkinGroup), QStringLiteral("Name"), QStringLiteral("10"));
    profile.set(QLatin1String(Sim::SkinFilesGroup), QStringLiteral("settings.cfg"),
        Sim::embeddedFile("[SCREEN]\nIcons = Left\n"));
    // Files are keyed by their path within the skin, so this one ends up in screen/10/hour/1.png.
    // Its first byte, 0x89, cannot start a UTF-8 character, which shows that embedding keeps bytes
    // that are not text.
    profile.set(QLatin1String(Sim::SkinFilesGroup), QStringLiteral("hour/1.png"),
        Sim::embeddedFile(QByteArray("\x89PNG", 4)));
    // What is written reads back as the same profile.
    const Profile again = parsed(Sim::formatProfile(profile));
    QCOMPARE(Sim::profileDifferences(profile, again), QStringList());

    Sim::RestoreResult result;
    QString error;
    QVERIFY2(Sim::restoreProfile(profile, Sim::phoneAt(root), &result, &error, program),
        qPrintable(error));
    QCOMPARE(
        fileBytes(program + QStringLiteral("/screen/10/hour/1.png")), QByteArray("\x89PNG", 4));
    // The same skin again is no conflict.
    QVERIFY2(Sim::restoreProfile(profile, Sim::phoneAt(root), &result, &error, program),
        qPrintable(error));

    // A skin of that name that differs is left alone, and so is everything else.
    QVERIFY(
        writeBytes(program + QStringLiteral("/screen/10/settings.cfg"), "[SCREEN]\nIcons = Top\n"));
    // A fresh phone, so the refusal can only come from the changed skin in the program folder and
    // not from an earlier restore.
    const QString other = newPhone(QStringLiteral("other"));
    const QMap<QString, QByteArray> before = filesOf(other);
    QVERIFY(!Sim::restoreProfile(profile, Sim::phoneAt(other), &result, &error, program));
    QVERIFY2(error.contains(QStringLiteral("differs from the profile's")), qPrintable(error));
    // The conflict has to be found before the first write to the phone: not even the settings that
    // have nothing to do with the skin may be restored.
    QCOMPARE(filesOf(other), before);
    QCOMPARE(fileBytes(program + QStringLiteral("/screen/10/settings.cfg")),
        QByteArray("[SCREEN]\nIcons = Top\n"));
}

SORBENIX_TEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
