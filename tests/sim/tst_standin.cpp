// The demo phone's stand-in programs: what a stand-in shows for a registry entry (its name and
// where its icon is found), how the call screen reads a number, and the message viewer link
// that serve puts into the phone only while a window server shows it.

#include "callscreen.h"
#include "helperlinks.h"
#include "standinpage.h"

#include "devicepath.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

class TestStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void entryIcon_data();
    void entryIcon();
    void entryFromTheRegistry_data();
    void entryFromTheRegistry();
    void callingText_data();
    void callingText();
    void messageViewerOnlyWithAWindowServer();

private:
    // Not a slot, because QTest would run a private slot as a test. A failed mkpath() shows up as
    // a failed open. The QFile closes when the function returns, so callers can read the file at
    // once.
    bool write(const QString &hostPath, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(hostPath).absolutePath());
        QFile file(hostPath);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    // A member, so that the directory outlives init() and lasts until cleanup().
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestStandIn::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Set before the test asks for a device path. QTest does not run the test function when init()
    // fails, so no test goes on without a valid root.
    qputenv("EZX_ROOT", m_root->path().toUtf8());
}

void TestStandIn::cleanup()
{
    m_root.reset();
}

void TestStandIn::entryIcon_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("bigIcon");
    QTest::addColumn<QString>("icon");
    // A name without a slash is a theme icon and is returned as it is, without the directory.
    QTest::newRow("theme icon") << "/ezxlocal/apps/chat"
                                << "chat_small"
                                << "chat_small";
    QTest::newRow("phone path") << "/ezxlocal/apps/x"
                                << "/mmc/x/rockbox.png"
                                << "/mmc/x/rockbox.png";
    // A relative path with a slash is joined to the entry's directory; the absolute one above
    // ignores it.
    QTest::newRow("in its folder") << "/mmc/games"
                                   << "icons/snake.png"
                                   << "/mmc/games/icons/snake.png";
    // The leading ../../ counts from the root, so ../../usr/SYSqtapp/alarm becomes
    // /usr/SYSqtapp/alarm and the result holds no dots.
    QTest::newRow("system folder") << "../../usr/SYSqtapp/alarm"
                                   << "icons/alarm.png"
                                   << "/usr/SYSqtapp/alarm/icons/alarm.png";
    // No icon must stay empty rather than turn into the bare directory.
    QTest::newRow("no icon") << "/mmc/games"
                             << ""
                             << "";
}

void TestStandIn::entryIcon()
{
    QFETCH(QString, directory);
    QFETCH(QString, bigIcon);
    QFETCH(QString, icon);
    QCOMPARE(Sim::StandIn::entryIcon(directory, bigIcon), icon);
}

void TestStandIn::entryFromTheRegistry_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::newRow("an entry") << "{3839071d-026e-458d-a9b4-fabe42735c73}"
                              << "Messages"
                              << "messages_small";
    // The dump may name a group in capitals.
    QTest::newRow("in capitals") << "{6aff7618-c940-48d9-ad3b-3106d9a884c2}"
                                 << "Alarm Clock"
                                 << "/usr/SYSqtapp/alarm/icons/alarm.png";
    // A well-formed id that the test's registry does not hold; it still gets a page, with a fixed
    // name and no icon.
    QTest::newRow("unknown id") << "{00000000-0000-0000-0000-000000000001}"
                                << "Unknown program"
                                << "";
}

void TestStandIn::entryFromTheRegistry()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QVERIFY(write(Ezx::devicePath(QStringLiteral("/tmp/AMmenu")),
        "[3839071d-026e-458d-a9b4-fabe42735c73]\nName = Messages\nExec = messaging\n"
        "BigIcon = messages_small\nType = 2\n\n"
        "[6AFF7618-C940-48D9-AD3B-3106D9A884C2]\nName = Alarm Clock\n"
        "Directory = ../../usr/SYSqtapp/alarm\nBigIcon = icons/alarm.png\n"));
    // The ids have braces and lower case, the groups no braces and once capitals, so a match must
    // go by the value of the uuid and not by its text.
    const Sim::StandIn::Page page = Sim::StandIn::forEntry(QUuid::fromString(id));
    QCOMPARE(page.name, name);
    QCOMPARE(page.icon, icon);
    // The body says what would have run, an unknown entry its id.
    QVERIFY2(page.body.contains(name == QLatin1String("Unknown program") ? id : name),
        qPrintable(page.body));
}

void TestStandIn::callingText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    // Seven digits are split after the third.
    QTest::newRow("local number") << "5551234"
                                  << "Calling 555 1234";
    QTest::newRow("longer number") << "+34911234567"
                                   << "Calling +34911234567";
    QTest::newRow("short code") << "112"
                                << "Calling 112";
    // Also seven characters, but # is not a digit, so no gap is put in.
    QTest::newRow("digits and more") << "555123#"
                                     << "Calling 555123#";
    // The space goes too when there is no number.
    QTest::newRow("no number") << ""
                               << "Calling";
}

void TestStandIn::callingText()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QCOMPARE(Sim::CallScreen::callingText(number), text);
}

void TestStandIn::messageViewerOnlyWithAWindowServer()
{
    QTemporaryDir programs;
    QVERIFY(programs.isValid());
    const QString standIn = programs.filePath(QStringLiteral("ezxstandin"));
    QVERIFY(write(standIn, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Used for its path alone. QFileInfo caches what it finds, so each check below builds a new
    // one to see what install() has just done.
    const QFileInfo viewer(Ezx::devicePath(QLatin1String(Sim::HelperLinks::MessageViewerPath)));

    QVERIFY(Sim::HelperLinks::install(programs.path(), true));
    QVERIFY(QFileInfo(viewer.filePath()).isSymLink());
    QCOMPARE(QFileInfo(viewer.filePath()).symLinkTarget(), standIn);

    // Without a window server the phone is as it was: no viewer, and the popup says so.
    QVERIFY(Sim::HelperLinks::install(programs.path(), false));
    QVERIFY(!QFileInfo::exists(viewer.filePath()) && !QFileInfo(viewer.filePath()).isSymLink());

    // A viewer of the phone's own stays, either way.
    QVERIFY(write(viewer.filePath(), "#!/bin/sh\n"));
    // Leaving a real file alone counts as success, so install() returns true here as well.
    QVERIFY(Sim::HelperLinks::install(programs.path(), true));
    QVERIFY(!QFileInfo(viewer.filePath()).isSymLink());
    QVERIFY(Sim::HelperLinks::install(programs.path(), false));
    QVERIFY(QFileInfo(viewer.filePath()).isFile());
}

SORBENIX_TEST_MAIN(TestStandIn)
#include "tst_standin.moc"
