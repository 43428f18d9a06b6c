// The shipped program files (data/) and the demo phone (sim/root/) are read with defaults
// everywhere, so a missing picture, key or translation shows nothing and reports nothing.
// These checks catch such gaps where the program itself never would.

#include "configfiles.h"
#include "devicepath.h"
#include "filetree.h"
#include "skinfolder.h"
#include "testmain.h"
#include "zconfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Data is built from Source, and objects in one source file are initialised from top to bottom, so
// Source has to stay first.
const QString Source = QStringLiteral(SORBENIX_SOURCE_DIR);
const QString Data = Source + QStringLiteral("/data");
// The group of the user menu tree that registriesAndMenuTree() requires to exist.
const QString MainMenuId = QStringLiteral("2a58c0d6-05c6-45aa-8938-63059d41a4e9");

// Every platform icon name the idle screen asks the theme for.
const QStringList PlatformIcons = {
    QStringLiteral("security_std"),
    QStringLiteral("camera_std"),
    QStringLiteral("msg_std"),
    QStringLiteral("netwk_std"),
    QStringLiteral("bluetooth_std"),
    QStringLiteral("settings_std"),
    QStringLiteral("alarm_clock_std"),
    QStringLiteral("analog_clock_face"),
    QStringLiteral("notepad_std"),
    QStringLiteral("mp_lft_arrw_p_nav"),
    QStringLiteral("mp_rt_arrw_p_nav"),
    QStringLiteral("mp_up_arrw_p_nav"),
    QStringLiteral("mp_dwn_arrw_p_nav"),
    QStringLiteral("media_player_std"),
    QStringLiteral("mp_prev_unp_nav"),
    QStringLiteral("mp_play_unp_nav"),
    QStringLiteral("mp_next_unp_nav"),
    QStringLiteral("alert_ring_idle8"),
    QStringLiteral("alert_vibrate_idle8"),
    QStringLiteral("alert_silent_idle8"),
    QStringLiteral("alert_ring_n_vib_idle8"),
    QStringLiteral("alert_vib_then_ring_idle8"),
    QStringLiteral("action_required_pop"),
    QStringLiteral("alert_pop"),
    QStringLiteral("ok_pop"),
    QStringLiteral("call_enter_thb"),
    QStringLiteral("recnt_missed_call_small"),
    QStringLiteral("msg_msgemail_unread_small"),
    QStringLiteral("fm_folder_small"),
    QStringLiteral("msg_receipt_request_small"),
    QStringLiteral("gen_back_to_arrw_thb"),
    QStringLiteral("gen_reorder_arrw_small"),
    QStringLiteral("left_nav_icon_std"),
    QStringLiteral("right_nav_icon_std"),
};

// Decodes the picture, so a file that is there but cannot be read as an image counts as missing
// too.
bool loads(const QString &path)
{
    return !QImage(path).isNull();
}

// The menu's large picture of an entry: the icon text with its last 6 characters ("_small")
// replaced by "_big", or for a file the last 8 ("_usr.png") by "_big.png".
QString bigName(const QString &icon)
{
    // "/a/mail_usr.png" becomes "/a/mail_big.png". QString::left() returns the whole text for a
    // negative length, so qMax() is needed to cut a text shorter than the suffix down to nothing.
    if (icon.startsWith(QLatin1Char('/')))
        return icon.left(qMax(0, icon.size() - 8)) + QStringLiteral("_big.png");
    // "mail_small" becomes "mail_big".
    return icon.left(qMax(0, icon.size() - 6)) + QStringLiteral("_big");
}

// The registry's installation directory with a leading "../.." dropped.
QString directoryOf(const ZConfig &dump, const QString &id)
{
    QString dir = dump.readEntry(id, QStringLiteral("Directory"));
    // The last "../.." must also stand at the very start, so "../../usr/app" becomes "/usr/app",
    // while "../../../../usr", with a second one further on, is left as it is.
    if (dir.lastIndexOf(QStringLiteral("../..")) == 0)
        dir.remove(0, 5);
    return dir;
}

// Gives an entry's icon in the form iconExists() takes. A bare name stays a theme icon and an
// absolute path stays as it is. A relative path goes below the entry's directory: "pics/a.png"
// with the directory "../../usr/app" gives "/usr/app/pics/a.png".
QString resolvedIcon(const ZConfig &dump, const QString &id)
{
    const QString icon = dump.readEntry(id, QStringLiteral("BigIcon"));
    if (icon.contains(QLatin1Char('/')) && !icon.startsWith(QLatin1Char('/')))
        return directoryOf(dump, id) + QLatin1Char('/') + icon;
    return icon;
}

} // namespace

// initTestCase() builds a private copy of the demo phone, and the tests then only read: the
// shipped files straight from Data, the phone's files through Ezx::devicePath(). Most checks
// gather their findings in a list and fail once at the end, so one run names every gap they found.
class TestShippedFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void programFiles();
    void skinPictures_data();
    void skinPictures();
    void themeFiles_data();
    void themeFiles();
    void languagesMatch();
    void registriesAndMenuTree();
    void backupConfiguration();
    void nowPlayingCover();

private:
    QString themeDir(const QString &name) const
    {
        // Leads into the copied phone, so it may be called only after initTestCase() has set
        // EZX_ROOT.
        return Ezx::devicePath(QStringLiteral("/usr/language/theme/") + name);
    }
    // A picture named by an icon value: a theme icon, or a phone file when it holds a "/".
    bool iconExists(const QString &icon, const QString &theme) const
    {
        // A relative path has to go through resolvedIcon() first, as the entry's directory is not
        // known here.
        if (icon.contains(QLatin1Char('/')))
            return loads(Ezx::devicePath(icon));
        return loads(themeDir(theme) + QLatin1Char('/') + icon + QStringLiteral(".png"));
    }

    // Lives as long as the test object and removes the copied phone with it.
    QTemporaryDir m_root;
};

void TestShippedFiles::initTestCase()
{
    QVERIFY(m_root.isValid());
    // The demo phone is read as the program reads it: from a device root of its own.
    QVERIFY(TestSupport::copyTree(
        Source + QStringLiteral("/sim/root"), m_root.path(), TestSupport::Links::Keep));
    // Must come before the first devicePath() call below, or the dump would be written outside the
    // copy.
    qputenv("EZX_ROOT", m_root.path().toLocal8Bit());

    // The registry dump is the four sources one after another, as start-up writes it.
    QFile dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)));
    // WriteOnly empties a file that is already there, so a dump that came along with the copied
    // tree does not mix with the new one.
    QVERIFY(dump.open(QIODevice::WriteOnly));
    for (const char *source : Files::RegistrySources) {
        QFile part(Ezx::devicePath(QLatin1String(source)));
        QVERIFY2(part.open(QIODevice::ReadOnly), source);
        // The bytes are joined with nothing between them, so each source has to end with a line
        // break to keep its last line apart from the next source's first.
        dump.write(part.readAll());
    }
}

void TestShippedFiles::programFiles()
{
    for (const char *name : { "/null.png", "/hhand.png", "/mhand.png", "/base/up.png",
             "/base/down.png", "/base/left.png", "/base/right.png" })
        QVERIFY2(loads(Data + QLatin1String(name)), name);

    // A top or bottom base is drawn unscaled across the screen's width.
    QCOMPARE(QImage(Data + QStringLiteral("/base/up.png")).width(), 240);
    QCOMPARE(QImage(Data + QStringLiteral("/base/down.png")).width(), 240);
    // The hands turn about the picture's centre, so the pivot must be that centre.
    for (const char *hand : { "/hhand.png", "/mhand.png" }) {
        const QImage img(Data + QLatin1String(hand));
        QCOMPARE(img.width(), img.height());
    }
}

void TestShippedFiles::skinPictures_data()
{
    QTest::addColumn<QString>("skin");
    // The rows come from the folders on disk, so a new skin is checked without a change here.
    const QStringList skins
        = QDir(Data + QStringLiteral("/screen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(skins.contains(QStringLiteral("01"))); // the default of WallclockSelected
    for (const QString &skin : skins)
        QTest::newRow(qPrintable(skin)) << skin;
}

// Works out from the skin's own settings which pictures it will ask for, then tries to load each
// of them. The defaults given here decide what a skin needs when its settings leave a key out.
void TestShippedFiles::skinPictures()
{
    QFETCH(QString, skin);
    const QString dir = Data + QStringLiteral("/screen/") + skin + QLatin1Char('/');
    const ZConfig cfg(dir + QStringLiteral("settings.cfg"), false);
    QStringList groups;
    cfg.getGroupsKeyList(groups);
    // A settings.cfg that is missing or empty has no groups. Without this check the defaults below
    // would make up a list of pictures for it.
    QVERIFY2(groups.contains(QStringLiteral("SCREEN")), "settings.cfg has no SCREEN group");

    // The value must be exactly "Yes"; any other spelling counts as no. def is used when the key
    // is absent.
    auto yes = [&](const char *key, const char *def) {
        return cfg.readEntry(QStringLiteral("SCREEN"), QLatin1String(key), QLatin1String(def))
            == QLatin1String("Yes");
    };
    QStringList needed;
    const QString wallpaper = cfg.readEntry(QStringLiteral("SCREEN"), QStringLiteral("Wallpaper"));
    // A skin may do without a wallpaper, so an empty value asks for nothing.
    if (!wallpaper.isEmpty())
        needed << wallpaper;
    // Both keys must say yes. A skin that leaves out OwnBase gets "No" and needs no base.png of
    // its own.
    if (yes("ShowBase", "Yes") && yes("OwnBase", "No"))
        needed << QStringLiteral("base.png");
    if (yes("Analog", "No")) {
        const QString face = cfg.readEntry(QStringLiteral("ANALOG"), QStringLiteral("Image"));
        // An empty name would turn into the skin's folder itself in the list below, and the report
        // would not say what is wrong.
        QVERIFY2(!face.isEmpty(), "an analog skin names no face");
        needed << face << QStringLiteral("hhand.png") << QStringLiteral("mhand.png");
    }
    // Both ends are included: series("days", 1, 7) adds "days/1.png" up to "days/7.png".
    auto series = [&](const QString &folder, int from, int to) {
        for (int n = from; n <= to; ++n)
            needed << folder + QLatin1Char('/') + QString::number(n) + QStringLiteral(".png");
    };
    // Compared with "No" instead of going through yes(), so any other value, not just "Yes", takes
    // the second branch.
    if (cfg.readEntry(QStringLiteral("SCREEN"), QStringLiteral("Binary"), QStringLiteral("No"))
        == QLatin1String("No")) {
        // The clock is put together from single digits, so ten pictures serve every hour and
        // minute.
        if (yes("DigitalClock", "Yes"))
            series(QStringLiteral("hour"), 0, 9);
        if (yes("Calendar", "Yes")) {
            // Weekdays and months have one picture each and count from 1, while the day of the
            // month is made of digits. Together that is 7 + 10 + 12 = 29 pictures.
            series(QStringLiteral("days"), 1, 7);
            series(QStringLiteral("day"), 0, 9);
            series(QStringLiteral("months"), 1, 12);
        }
    } else {
        // Here each whole value has its own picture, 24 and 60 of them, whatever DigitalClock and
        // Calendar say.
        series(QStringLiteral("hour"), 0, 23);
        series(QStringLiteral("min"), 0, 59); // minutes, and seconds when Secs is "Yes"
    }

    QStringList missing;
    for (const QString &name : std::as_const(needed))
        if (!loads(dir + name))
            missing << name;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestShippedFiles::themeFiles_data()
{
    QTest::addColumn<QString>("theme");
    const ZConfig settings(Ezx::devicePath(QLatin1String(Files::Theme)), false);
    const QString current
        = settings.readEntry(QStringLiteral("THEME_GROUP_LOG"), QStringLiteral("CurrentSkin"));
    // CurrentSkin holds a phone path, so it is resolved first. A missing key would otherwise go
    // unnoticed, as reading gives an empty text without an error.
    QVERIFY2(QFileInfo(Ezx::devicePath(current)).isDir(), qPrintable(current));
    const QStringList themes = QDir(Ezx::devicePath(QStringLiteral("/usr/language/theme")))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The rows below cover one folder only; this makes sure that the theme in use is among them.
    QVERIFY(themes.contains(QFileInfo(current).fileName()));
    for (const QString &theme : themes)
        QTest::newRow(qPrintable(theme)) << theme;
}

void TestShippedFiles::themeFiles()
{
    QFETCH(QString, theme);
    const QString dir = themeDir(theme);
    for (const char *file : { "/phone_p.ini", "/common.ini" }) {
        QStringList groups;
        ZConfig(dir + QLatin1String(file), false).getGroupsKeyList(groups);
        // A file that does not exist gives no groups either, so this finds a missing file as well
        // as an empty one.
        QVERIFY2(!groups.isEmpty(), file);
    }
    const ZConfig phone(dir + QStringLiteral("/phone_p.ini"), false);
    // The default of -1 marks a missing key. Zero cannot do so, because colour 0 is black and a
    // valid value.
    for (const char *group : { "Font_DigitalClockStd", "Font_DialingSmallStd" })
        QVERIFY2(phone.readNumEntry(QLatin1String(group), QStringLiteral("Color"), -1) >= 0, group);
    QVERIFY(phone.readNumEntry(
                QStringLiteral("Font_DigitalClockStd"), QStringLiteral("OutlineColor"), -1)
        >= 0);
    // For a size, 0 is no valid value, so it can serve as the default that marks a missing key.
    QVERIFY(
        phone.readNumEntry(QStringLiteral("Font_IdleStatusStd"), QStringLiteral("Size"), 0) > 0);
    QVERIFY(ZConfig(dir + QStringLiteral("/common.ini"), false)
                .readNumEntry(QStringLiteral("Font_ListitemAStd"), QStringLiteral("Color"), -1)
        >= 0);

    const QString wallpaper = ZConfig(dir + QStringLiteral("/theme.ini"), false)
                                  .readEntry(QStringLiteral("THEME"), QStringLiteral("Wallpaper"));
    // The theme names its wallpaper by phone path, not relative to its own folder.
    QVERIFY2(loads(Ezx::devicePath(wallpaper)), qPrintable(wallpaper));

    // The platform's icons, and every registry icon with the large picture the menu looks for.
    QStringList icons = PlatformIcons;
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    QStringList ids;
    dump.getGroupsKeyList(ids);
    // Adds two pictures for each registered entry: "mail_small" asks for "mail_small" and
    // "mail_big". Bare names are looked up in the theme of this row, so every theme has to bring
    // them all; names with a "/" lead to the same phone file for each theme.
    for (const QString &id : std::as_const(ids)) {
        const QString icon = resolvedIcon(dump, id);
        icons << icon << bigName(icon);
    }
    QStringList missing;
    for (const QString &icon : std::as_const(icons))
        if (!iconExists(icon, theme))
            missing << icon;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestShippedFiles::languagesMatch()
{
    const QString dir = Data + QLatin1String(Files::LanguagesDir);
    const ZConfig english(dir + QLatin1String(Files::DefaultLanguage), false);
    const ZConfig spanish(dir + QStringLiteral("es-es"), false);
    QStringList groups, spanishGroups;
    english.getGroupsKeyList(groups);
    spanish.getGroupsKeyList(spanishGroups);
    // Two files that cannot be read would both have no groups and compare as equal; the lower
    // bound rules that out.
    QVERIFY(groups.size() >= 9);
    // The lists are compared element by element, so the order in which getGroupsKeyList() returns
    // the groups counts too.
    QCOMPARE(spanishGroups, groups);

    QStringList problems;
    for (const QString &group : std::as_const(groups)) {
        const QStringList keys = english.keys(group);
        // Catches a key found only in the Spanish file, which the loop below never reaches because
        // it walks the English keys. A key missing in Spanish is reported twice, here and as an
        // empty text.
        if (spanish.keys(group) != keys)
            problems << group + QStringLiteral(": the keys differ");
        for (const QString &key : keys) {
            if (english.readEntry(group, key).isEmpty())
                problems << QStringLiteral("en-us ") + group + QLatin1Char('/') + key;
            if (spanish.readEntry(group, key).isEmpty())
                problems << QStringLiteral("es-es ") + group + QLatin1Char('/') + key;
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

// Checks the registry and the menu tree against each other in both directions: each registered
// folder needs items in the tree, and each item in the tree needs a registered entry.
void TestShippedFiles::registriesAndMenuTree()
{
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const ZConfig tree(Ezx::devicePath(QLatin1String(Files::UserMenuTree)), false);
    const ZConfig english(
        Data + QLatin1String(Files::LanguagesDir) + QLatin1String(Files::DefaultLanguage), false);
    QStringList ids;
    dump.getGroupsKeyList(ids);
    // With an empty dump the loop below would have nothing to check and so find no problem.
    QVERIFY(ids.size() >= 12);

    QStringList problems;
    int actions = 0;
    for (const QString &id : std::as_const(ids)) {
        const QString name = dump.readEntry(id, QStringLiteral("Name"));
        const QString type = dump.readEntry(id, QStringLiteral("Type"));
        if (name.isEmpty() || dump.readEntry(id, QStringLiteral("BigIcon")).isEmpty())
            problems << id + QStringLiteral(" has no Name or BigIcon");
        // The entry's Name is itself the key in the TRANSLATE group.
        if (english.readEntry(QStringLiteral("TRANSLATE"), name).isEmpty())
            problems << name + QStringLiteral(" has no translation");
        if (type == QLatin1String("4")) {
            ++actions;
            if (dump.readEntry(id, QStringLiteral("Action")).isEmpty())
                problems << id + QStringLiteral(" is an action without Action");
        }
        // A folder's entries live in the user menu tree under the folder's id.
        if (type == QLatin1String("1")
            && tree.readListEntry(id, QStringLiteral("Items"), QLatin1Char(';')).isEmpty())
            problems << name + QStringLiteral(" is a folder without items");
    }
    // The demo phone registers exactly one action; adding another means changing this number.
    QCOMPARE(actions, 1);

    QStringList folders;
    tree.getGroupsKeyList(folders);
    QVERIFY(folders.contains(MainMenuId));
    // The way back: an id that is not in the dump reads as an empty Name, which is how an
    // unregistered item is found.
    for (const QString &folder : std::as_const(folders))
        for (const QString &item :
            tree.readListEntry(folder, QStringLiteral("Items"), QLatin1Char(';')))
            if (dump.readEntry(item, QStringLiteral("Name")).isEmpty())
                problems << QStringLiteral("menu item ") + item
                        + QStringLiteral(" is not registered");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

// Checks the shipped configuration against the registry, the language file and the icons, so that
// each shortcut has something to start, a text and a picture.
void TestShippedFiles::backupConfiguration()
{
    const ZConfig backup(Data + QLatin1String(Files::Backup), false);
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const ZConfig english(
        Data + QLatin1String(Files::LanguagesDir) + QLatin1String(Files::DefaultLanguage), false);
    // A missing file or key gives 0, which the next line refuses.
    const int count = backup.readNumEntry(QStringLiteral("AM"), QStringLiteral("Icons"), 0);
    QVERIFY(count > 5); // the editor keeps at least five, and the bar shows five

    QStringList problems;
    // Entries are numbered keys of one group: for n = 3 it reads Program3, Exec3 and Icon3. One
    // faulty entry can add several problems.
    auto checkEntry = [&](const QString &group, int n) {
        const QString number = QString::number(n);
        const QString name = backup.readEntry(group, QStringLiteral("Program") + number);
        const QString exec = backup.readEntry(group, QStringLiteral("Exec") + number);
        const QString icon = backup.readEntry(group, QStringLiteral("Icon") + number);
        const QString where = group + QLatin1Char(' ') + number;
        if (name.isEmpty() || exec.isEmpty() || icon.isEmpty())
            problems << where + QStringLiteral(" is incomplete");
        // Exec holds a registry id in braces: "{ab}" has 4 characters, and mid(1, 2) leaves "ab".
        // The braces are tested first, so the look-up runs only on a text that has both. The
        // registered Name must equal the entry's own.
        if (!exec.startsWith(QLatin1Char('{')) || !exec.endsWith(QLatin1Char('}'))
            || dump.readEntry(exec.mid(1, exec.size() - 2), QStringLiteral("Name")) != name)
            problems << where + QStringLiteral(" does not start the registered ") + name;
        if (english.readEntry(QStringLiteral("TRANSLATE"), name).isEmpty())
            problems << name + QStringLiteral(" has no translation");
        // The theme matters only for icons without a "/"; the others are phone files.
        if (!iconExists(icon, QStringLiteral("Sky")))
            problems << where + QStringLiteral(" has no icon ") + icon;
    };
    // Numbering starts at 1 and includes count itself.
    for (int n = 1; n <= count; ++n)
        checkEntry(QStringLiteral("PROGRAMS"), n);
    // The number of buttons is fixed at eight and, unlike the programs, is not read from the file.
    for (int n = 1; n <= 8; ++n)
        checkEntry(QStringLiteral("BUTTONS"), n);
    // Entries past the count are never shown; their presence means the count is wrong.
    const QString next = QString::number(count + 1);
    // With a count of 12 this looks for Program13, Exec13 and Icon13. One of them is enough to
    // prove the count wrong, so the loop stops at the first.
    for (const char *key : { "Program", "Exec", "Icon" })
        if (!backup.readEntry(QStringLiteral("PROGRAMS"), QLatin1String(key) + next).isEmpty()) {
            problems << QStringLiteral("PROGRAMS has more entries than AM/Icons");
            break;
        }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

    const QString skin
        = backup.readEntry(QStringLiteral("AM"), QStringLiteral("WallclockSelected"));
    // settingsFile() gives "" for an empty or unusable skin name, and "" is no file, so a missing
    // setting fails here as well.
    QVERIFY(QFileInfo(Skins::settingsFile(Data, skin)).isFile());
}

// Follows the path from the track that is playing to its cover. "/MMC/Music/a.mp3" is cut to
// "/MMC/Music/", becomes "/mmc/mmca1/Music/", and the picture is then "cover.jpg" in that folder.
void TestShippedFiles::nowPlayingCover()
{
    QFile current(Ezx::devicePath(QStringLiteral("/tmp/rbcurrent")));
    QVERIFY(current.open(QIODevice::ReadOnly | QIODevice::Text));
    // Only the first line counts; readLine() keeps the line break, which trimmed() takes off.
    QString dir = QString::fromUtf8(current.readLine()).trimmed();
    // Adding 1 keeps the last "/". A line without one gives -1 + 1 = 0, so dir becomes empty and
    // the next check fails.
    dir.truncate(dir.lastIndexOf(QLatin1Char('/')) + 1);
    QVERIFY(dir.startsWith(QStringLiteral("/MMC/")));
    // Replaces the 5 characters of "/MMC/", which is why the line above must first prove that they
    // are there.
    dir.replace(0, 5, QStringLiteral("/mmc/mmca1/"));
    QVERIFY2(loads(Ezx::devicePath(dir + QStringLiteral("cover.jpg"))), qPrintable(dir));
}

SORBENIX_TEST_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
