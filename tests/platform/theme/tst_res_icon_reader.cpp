// Theme icons: the current theme's PNG files, and nothing outside the theme directory.

#include "devicepath.h"
#include "res_icon_reader.h"
#include "testmain.h"
#include "zconfig.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Each test starts in a fresh device root with one icon inside the current theme and another in
// the folder above it. A name that escapes the theme directory would thus find a real picture and
// fail the test.
class TstResIconReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void knownIcon();
    void nullIcon_data();
    void nullIcon();
    void noTheme_data();
    void noTheme();
    void themeChangeSeen();

private:
    // Draws an icon of the given edge into a theme directory of the phone.
    void makeIcon(const QString &themeDir, const QString &name, int edge)
    {
        // The edge length serves as the icon's identity: the tests tell by the size which picture
        // was read. Saving over an existing name replaces the picture.
        const QString dir = Ezx::devicePath(themeDir);
        QVERIFY(QDir().mkpath(dir));
        QImage image(edge, edge, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir + QLatin1Char('/') + name + QLatin1String(".png"), "PNG"));
    }
    void setTheme(const QString &themeDir)
    {
        // The reader takes the current theme from this entry, so writing it is all that a theme
        // change needs.
        ZConfig theme(
            Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg")));
        QVERIFY(theme.writeEntry(
            QStringLiteral("THEME_GROUP_LOG"), QStringLiteral("CurrentSkin"), themeDir));
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

void TstResIconReader::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Must come before the icons and the settings are written, because devicePath() resolves
    // against this root.
    qputenv("EZX_ROOT", m_root->path().toUtf8());
    makeIcon(QStringLiteral("/usr/themes/blue"), QStringLiteral("security_std"), 16);
    makeIcon(QStringLiteral("/usr/themes"), QStringLiteral("outside"), 16);
    setTheme(QStringLiteral("/usr/themes/blue"));
}

void TstResIconReader::knownIcon()
{
    const RES_ICON_Reader reader;
    // A literal picks the const char overload; the QString overload is checked below and must give
    // the same icon.
    const QPixmap icon = reader.getIcon("security_std", false);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(16, 16));
    QCOMPARE(reader.getIcon(QStringLiteral("security_std"), false).size(), QSize(16, 16));
    QCOMPARE(RES_ICON_Reader::iconPath(QStringLiteral("security_std")),
        Ezx::devicePath(QStringLiteral("/usr/themes/blue/security_std.png")));
}

void TstResIconReader::nullIcon_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "fm_folder_small";
    QTest::newRow("empty") << "";
    // The reader adds ".png" itself, so a name that already carries it matches no icon.
    QTest::newRow("with extension") << "security_std.png";
    // Would lead to /usr/themes/outside.png, which init() has created, so only a check of the name
    // can make this null.
    QTest::newRow("parent directory") << "../outside";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("sub directory") << "blue/security_std";
    QTest::newRow("absolute") << "/usr/themes/outside";
}

void TstResIconReader::nullIcon()
{
    QFETCH(QString, name);
    const RES_ICON_Reader reader;
    QVERIFY(reader.getIcon(name, false).isNull());
    QVERIFY(reader.getIcon(name.toUtf8().constData(), false).isNull());
    // A name with a slash or ".." gets no path at all. The other names are merely absent and are
    // checked only through getIcon().
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        QVERIFY(RES_ICON_Reader::iconPath(name).isEmpty());
}

void TstResIconReader::noTheme_data()
{
    QTest::addColumn<bool>("fileMissing");
    QTest::newRow("no theme file") << true;
    QTest::newRow("empty CurrentSkin") << false;
}

void TstResIconReader::noTheme()
{
    QFETCH(bool, fileMissing);
    const QString settings
        = Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg"));
    // A missing settings file and an empty CurrentSkin must behave alike: no theme, hence null
    // icons.
    if (fileMissing)
        QVERIFY(QFile::remove(settings));
    else
        setTheme(QString());
    const RES_ICON_Reader reader;
    QVERIFY(reader.getIcon("security_std", false).isNull());
    // The cast selects the const char overload, as a bare nullptr would not say which one is
    // meant. A null name gives a null icon.
    QVERIFY(reader.getIcon(static_cast<const char *>(nullptr), false).isNull());
}

void TstResIconReader::themeChangeSeen()
{
    const RES_ICON_Reader reader; // one long-lived reader, as the desktop keeps
    // The sizes 16, 24 and 32 follow the changes below; an old size would mean that the reader had
    // kept an earlier picture.
    QCOMPARE(reader.getIcon("security_std", false).size(), QSize(16, 16));

    makeIcon(QStringLiteral("/usr/themes/red"), QStringLiteral("security_std"), 24);
    setTheme(QStringLiteral("/usr/themes/red"));
    QCOMPARE(reader.getIcon("security_std", false).size(), QSize(24, 24));

    // The theme redrawn in place.
    makeIcon(QStringLiteral("/usr/themes/red"), QStringLiteral("security_std"), 32);
    // The theme and the path are unchanged here and only the file's content is new, so a picture
    // remembered by path alone would still give 24.
    QCOMPARE(reader.getIcon("security_std", false).size(), QSize(32, 32));
}

// This test needs the variant with a GUI application, because QPixmap cannot be used without one.
SORBENIX_TEST_MAIN(TstResIconReader)
#include "tst_res_icon_reader.moc"
