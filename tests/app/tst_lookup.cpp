// The lookup rules that find the language file, the skin file and the theme's fonts, and the
// wallpaper kind as the file holds it.

#include "configfiles.h"
#include "devicepath.h"
#include "lookup.h"
#include "settingkeys.h"
#include "skinfolder.h"
#include "testmain.h"
#include "walltype.h"
#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test function and data row starts on a fresh temporary phone and program directory from
// init(). The tests write settings files with write(), in the places phone() gives, and then ask
// Lookup, Settings or Skins what they find.
class TstLookup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void languageFile_data();
    void languageFile();
    void skinFile();
    void themeFontDefaults_data();
    void themeFontDefaults();
    void themeFonts_data();
    void themeFonts();
    void walltype_data();
    void walltype();

private:
    // A failed QVERIFY here marks the test as failed but returns from this helper only; the
    // calling test goes on. The same holds for touch().
    void write(const QString &path, const QString &group, const QString &key, const QString &value)
    {
        ZConfig config(path);
        QVERIFY(config.writeEntry(group, key, value));
    }
    void touch(const QString &path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    static QString phone(const char *path) { return Ezx::devicePath(QLatin1String(path)); }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_appDir;
    QString m_app; // the program directory, ending in "/"
};

void TstLookup::init()
{
    // Assigning destroys the directory of the test before, with its files, so nothing written
    // there carries over.
    m_root = std::make_unique<QTemporaryDir>();
    m_appDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid() && m_appDir->isValid());
    // Set before a test calls phone(), whose paths must lie under this root.
    qputenv("EZX_ROOT", m_root->path().toUtf8());
    // The paths added to m_app begin with "/" too, so the results hold "//". The expected paths
    // are built in the same way, as QCOMPARE compares the text as it stands.
    m_app = m_appDir->path() + QLatin1Char('/');
    touch(m_app + QLatin1String("/languages/en-us"));
    touch(m_app + QLatin1String("/languages/es-es"));
    // A folder where a language file would be, for the row that expects en-us although the name
    // exists.
    QVERIFY(QDir().mkpath(m_app + QLatin1String("/languages/fr-fr")));
}

void TstLookup::languageFile_data()
{
    QTest::addColumn<QString>("language"); // "-" for no system settings file
    QTest::addColumn<bool>("emptyAppDir");
    QTest::addColumn<QString>("expected"); // under appDir

    QTest::newRow("existing file") << "es-es" << false << "/languages/es-es";
    QTest::newRow("missing file") << "xx-yy" << false << "/languages/en-us";
    QTest::newRow("a folder, not a file") << "fr-fr" << false << "/languages/en-us";
    QTest::newRow("empty LanguageType") << "" << false << "/languages/en-us";
    QTest::newRow("no system file") << "-" << false << "/languages/en-us";
    // The test makes no languages folder at the root of the file system; the English path is still
    // the expected answer.
    QTest::newRow("appDir empty") << "es-es" << true << "/languages/en-us";
}

void TstLookup::languageFile()
{
    QFETCH(QString, language);
    QFETCH(bool, emptyAppDir);
    QFETCH(QString, expected);
    // "-" leaves the system file unwritten, unlike the empty LanguageType row, where the key is
    // written with an empty value.
    if (language != QLatin1String("-"))
        write(phone(Files::System), "SYS_SYSTEM_SET", "LanguageType", language);
    // An argv[0] without "/" leaves appDir empty: the rule then names "/languages/...".
    const QString app = emptyAppDir ? QString() : m_app;
    QCOMPARE(Lookup::languageFile(app), app + expected);
}

void TstLookup::skinFile()
{
    QCOMPARE(Settings::read(Settings::SelectedSkin), QStringLiteral("01"));
    write(phone(Files::Config), "AM", "WallclockSelected", "Neon");
    QCOMPARE(Settings::read(Settings::SelectedSkin), QStringLiteral("Neon"));
    // The folder "Neon" is never made: settingsFile() names the path without asking that the file
    // exist, since a missing file is no link and passes staysInside().
    QCOMPARE(Skins::settingsFile(m_app, Settings::read(Settings::SelectedSkin)),
        m_app + QLatin1String("/screen/Neon/settings.cfg"));
}

void TstLookup::walltype_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Settings::Walltype>("read"); // by the desktop, an absent key as Default
    QTest::addColumn<Settings::Walltype>("dialog"); // by the dialogs, an absent key as no kind
    using W = Settings::Walltype;
    // The one row where the two readers differ.
    QTest::newRow("absent") << false << QString() << W::Default << W::Other;
    QTest::newRow("empty") << true << QString() << W::Other << W::Other;
    QTest::newRow("Default") << true << "Default" << W::Default << W::Default;
    QTest::newRow("Wallchanger") << true << "Wallchanger" << W::Wallchanger << W::Wallchanger;
    QTest::newRow("Animate") << true << "Animate" << W::Animate << W::Animate;
    QTest::newRow("Wallclock") << true << "Wallclock" << W::Wallclock << W::Wallclock;
    QTest::newRow("other case") << true << "wallclock" << W::Other << W::Other;
    QTest::newRow("unknown") << true << "Slideshow" << W::Other << W::Other;
}

void TstLookup::walltype()
{
    QFETCH(bool, present);
    QFETCH(QString, stored);
    QFETCH(Settings::Walltype, read);
    QFETCH(Settings::Walltype, dialog);
    ZConfig config(Settings::configPath());
    if (present)
        QVERIFY(config.writeEntry(QStringLiteral("AM"), QStringLiteral("Walltype"), stored));
    QCOMPARE(Settings::readWalltype(config), read);
    QCOMPARE(Settings::storedWalltype(config), dialog);

    // What a kind writes reads back as that kind; no kind writes nothing.
    if (read != Settings::Walltype::Other) {
        QVERIFY(Settings::writeWalltype(config, read));
        // A new ZConfig reads the value back, so the check does not rest on what config holds in
        // memory.
        QCOMPARE(ZConfig(Settings::configPath())
                     .readEntry(QStringLiteral("AM"), QStringLiteral("Walltype")),
            Settings::walltypeText(read));
    } else {
        QVERIFY(!Settings::writeWalltype(config, read));
        // The default "none" tells an absent key from an empty one: the "empty" row must read back
        // "", so the refused write has to leave the key alone.
        QCOMPARE(ZConfig(Settings::configPath())
                     .readEntry(
                         QStringLiteral("AM"), QStringLiteral("Walltype"), QStringLiteral("none")),
            present ? stored : QStringLiteral("none"));
    }
}

void TstLookup::themeFontDefaults_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("no theme") << "";
    // The theme is named but its font files are not written, so both rows must give the same
    // defaults.
    QTest::newRow("theme without font files") << "/usr/themes/bare";
}

void TstLookup::themeFontDefaults()
{
    QFETCH(QString, theme);
    if (!theme.isEmpty())
        write(phone(Files::Theme), "THEME_GROUP_LOG", "CurrentSkin", theme);
    QCOMPARE(Lookup::currentTheme(), theme);
    const Lookup::ThemeFonts fonts = Lookup::themeFonts();
    QCOMPARE(fonts.textColor, 0x000000);
    QCOMPARE(fonts.outlineColor, 0x000000);
    QCOMPARE(fonts.textSize, 14);
    QCOMPARE(fonts.dialingColor, 0x000000);
    QCOMPARE(fonts.listItemColor, 0x000000);
}

void TstLookup::themeFonts_data()
{
    // The size is held to 16 at most, so "22" gives 16, while text that is no number gives 14, the
    // size a theme without font files gets.
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("small") << "12" << 12;
    QTest::newRow("at the cap") << "16" << 16;
    QTest::newRow("capped") << "22" << 16;
    QTest::newRow("not a number") << "big" << 14;
}

void TstLookup::themeFonts()
{
    QFETCH(QString, size);
    QFETCH(int, expected);
    const QString theme = QStringLiteral("/usr/themes/blue");
    write(phone(Files::Theme), "THEME_GROUP_LOG", "CurrentSkin", theme);
    // CurrentSkin holds the path as the phone sees it; the font files have to be written where
    // that path lies under the temporary root.
    const QString dir = Ezx::devicePath(theme);
    const QString phoneIni = dir + QLatin1String(Files::ThemeFonts);
    // Colours are stored as decimal numbers: 0xff0000 goes in as "16711680". The four colours
    // differ, so a value read from the wrong section or key shows up.
    write(phoneIni, "Font_DigitalClockStd", "Color", QString::number(0xff0000));
    write(phoneIni, "Font_DigitalClockStd", "OutlineColor", QString::number(0x00ff00));
    write(phoneIni, "Font_IdleStatusStd", "Size", size);
    write(phoneIni, "Font_DialingSmallStd", "Color", QString::number(0x0000ff));
    write(dir + QLatin1String(Files::ThemeListFonts), "Font_ListitemAStd", "Color",
        QString::number(0x123456));

    const Lookup::ThemeFonts fonts = Lookup::themeFonts();
    QCOMPARE(fonts.textColor, 0xff0000);
    QCOMPARE(fonts.outlineColor, 0x00ff00);
    QCOMPARE(fonts.textSize, expected);
    QCOMPARE(fonts.dialingColor, 0x0000ff);
    QCOMPARE(fonts.listItemColor, 0x123456);
}

SORBENIX_TEST_GUILESS_MAIN(TstLookup)
#include "tst_lookup.moc"
