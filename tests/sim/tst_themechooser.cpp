// The demo phone's theme setup program: its list is the themes beside the current one with the
// current one marked, choosing applies a theme the way "ezxphone theme" does and tells the
// applications, leaving changes nothing; and "ezxphone serve" links it into the phone.

#include "helperlinks.h"
#include "themechooser.h"
#include "themes.h"

#include "devicepath.h"
#include "qcopchannel.h"
#include "testmain.h"
#include "zapplication.h"
#include "zconfig.h"
#include "zlistbox.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Drives the theme chooser with key presses on a shown window and judges it by three traces: the
// finished signal, the current theme in this configuration file, and the message another
// application receives. init() builds a new phone tree for each test and data row, with three
// theme folders and a file that names Sky, so a chooser opens on Sky unless the test rewrites the
// file. The last test leaves the chooser aside and checks its link through repeated install()
// calls, each step building on the one before.
constexpr char ThemeFile[] = "/ezxlocal/download/appwrite/setup/ezx_theme.cfg";

// Builds a new ZConfig on each call, so the value comes from the file as it is now and not from an
// object made before the change.
QString currentSkin()
{
    return ZConfig(Ezx::devicePath(QLatin1String(ThemeFile)), false)
        .readEntry(QStringLiteral("THEME_GROUP_LOG"), QStringLiteral("CurrentSkin"));
}

} // namespace

class TestThemeChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void listsTheThemes();
    void choosingApplies_data();
    void choosingApplies();
    void withoutCurrentTheme();
    void helperLinks();

private:
    // Replaces what the file held; withoutCurrentTheme() relies on this to get rid of CurrentSkin.
    bool write(const QString &phonePath, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(Ezx::devicePath(phonePath)).absolutePath());
        QFile file(Ezx::devicePath(phonePath));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

void TestThemeChooser::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("EZX_ROOT", m_root->path().toUtf8());
    // Made out of order and in mixed case, so the order of the list has to come from sorting.
    for (const char *theme : { "Sky", "night", "Autumn" })
        QVERIFY(QDir().mkpath(Ezx::devicePath(QStringLiteral("/usr/language/theme/")) + theme));
    // Other is there to show that applying a theme changes one key and keeps its neighbour.
    QVERIFY(write(QLatin1String(ThemeFile),
        "[THEME_GROUP_LOG]\nCurrentSkin = /usr/language/theme/Sky/\nOther = kept\n"));
}

void TestThemeChooser::cleanup()
{
    m_root.reset();
}

void TestThemeChooser::listsTheThemes()
{
    Sim::ThemeChooser chooser;
    // Sorted without regard to case: by character code, night would come after Sky.
    QCOMPARE(chooser.themes(), QStringList({ "Autumn", "night", "Sky" }));
    QCOMPARE(chooser.currentTheme(), 2);
    auto *list = chooser.findChild<ZListBox *>();
    // The checked item carries the mark, the current item the cursor; both start on the theme in
    // use.
    QCOMPARE(list->checkedItem(), 2);
    QCOMPARE(list->currentItem(), 2);
}

void TestThemeChooser::choosingApplies_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("told");
    const QString sky = QStringLiteral("/usr/language/theme/Sky/");
    QTest::newRow("up, select") << QList<int> { Qt::Key_Up, Qt::Key_Return }
                                << QStringLiteral("/usr/language/theme/night/") << true;
    // The cursor starts on the last item, index 2, so Down wraps to index 0, Autumn.
    QTest::newRow("left soft key") << QList<int> { Qt::Key_Down, Qt::Key_F9 }
                                   << QStringLiteral("/usr/language/theme/Autumn/") << true;
    // Choosing the theme in use still applies it: the path stays the same, but the applications
    // are told.
    QTest::newRow("the current one again") << QList<int> { Qt::Key_Return } << sky << true;
    // Up moves the cursor to night first, so an unchanged file shows that moving alone applies
    // nothing.
    QTest::newRow("right soft key") << QList<int> { Qt::Key_Up, Qt::Key_F11 } << sky << false;
    QTest::newRow("cancel key") << QList<int> { Qt::Key_Up, Qt::Key_F23 } << sky << false;
}

void TestThemeChooser::choosingApplies()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, theme);
    QFETCH(bool, told);
    // An application of the phone, told of the change on its platform channel.
    QCopChannel app(QStringLiteral("EZX/Platform/Somebody"));
    // Channel and spy must exist before the keys are pressed, or the message would go out with
    // nobody listening.
    QSignalSpy received(&app, &QCopChannel::received);

    Sim::ThemeChooser chooser;
    QSignalSpy finished(&chooser, &Sim::ThemeChooser::finished);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    for (int key : keys)
        QTest::keyClick(chooser.window(), Qt::Key(key));
    // Choosing and leaving both end in one finished signal with 0, so the code does not tell them
    // apart; the file and the message do.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QCOMPARE(currentSkin(), theme);
    QCOMPARE(ZConfig(Ezx::devicePath(QLatin1String(ThemeFile)), false)
                 .readEntry(QStringLiteral("THEME_GROUP_LOG"), QStringLiteral("Other")),
        QStringLiteral("kept"));
    if (told) {
        // The message arrives through the event loop, so the count is polled. Polling for zero
        // would pass at once, which is why the other branch waits 50 ms before it looks.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("signalThemeChange()"));
    } else {
        QTest::qWait(50);
        QCOMPARE(received.count(), 0);
    }
}

void TestThemeChooser::withoutCurrentTheme()
{
    QVERIFY(write(QLatin1String(ThemeFile), "[THEME_GROUP_LOG]\n"));
    // Comes before the chooser is built: QTest accepts the warning from here on, and fails the
    // test if it never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no current theme")));
    Sim::ThemeChooser chooser;
    // The three theme folders still exist, but without a current theme there is no folder to look
    // in. For the same reason applying Sky by name fails below.
    QVERIFY(chooser.themes().isEmpty());
    QSignalSpy finished(&chooser, &Sim::ThemeChooser::finished);
    chooser.choose();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QCOMPARE(Sim::Themes::apply(QStringLiteral("Sky")).outcome, Sim::Themes::Outcome::Failed);
}

void TestThemeChooser::helperLinks()
{
    QTemporaryDir programs;
    const QString program = programs.filePath(QLatin1String(Sim::HelperLinks::ThemeSetupProgram));
    const QString onPhone = Ezx::devicePath(QLatin1String(Sim::HelperLinks::ThemeSetupPath));
    // Without the program nothing is linked.
    QVERIFY(Sim::HelperLinks::install(programs.path(), false));
    // install() has returned true all the same: a missing program is no error.
    QVERIFY(!QFileInfo::exists(onPhone));

    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    QVERIFY(Sim::HelperLinks::install(programs.path(), false));
    QCOMPARE(QFileInfo(onPhone).symLinkTarget(), program);
    // A link elsewhere is renewed.
    QVERIFY(QFile::remove(onPhone));
    // QFile::link() does not replace an existing file, hence the remove() before it.
    QVERIFY(QFile::link(QStringLiteral("/bin/true"), onPhone));
    QVERIFY(Sim::HelperLinks::install(programs.path(), false));
    QCOMPARE(QFileInfo(onPhone).symLinkTarget(), program);
    // The phone's own program stays.
    QVERIFY(QFile::remove(onPhone));
    // The link had to go first, since write() would follow it and fill the program in the other
    // directory.
    QVERIFY(write(QLatin1String(Sim::HelperLinks::ThemeSetupPath), "#!/bin/sh\n"));
    QVERIFY(Sim::HelperLinks::install(programs.path(), false));
    QVERIFY(!QFileInfo(onPhone).isSymLink());
    // The script is 10 bytes long and the program to link is empty, so the size shows whose file
    // this is.
    QCOMPARE(QFileInfo(onPhone).size(), 10);
}

// The chooser is a widget and needs an application object before it is built; here that is a
// ZApplication.
SORBENIX_TEST_MAIN_WITH(TestThemeChooser, ZApplication app(argc, argv);)

#include "tst_themechooser.moc"
