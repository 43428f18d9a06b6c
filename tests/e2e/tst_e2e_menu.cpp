// The program's own application menu on the demo phone (its configuration picks it): the right
// soft key opens it over the desktop, the arrows and the centre key start what the row shows,
// folders open and close again, and once it is closed the desktop takes the keys again.

#include "demophone.h"
#include "testmain.h"

#include <QTest>

#include <memory>

namespace {

// Entries of the demo's main menu, by their place in it.
constexpr int ContactsAt = 1;
constexpr int MultimediaAt = 9;
constexpr int ToolsAt = 15;

// Where the menu's big picture stands on the screen: 80 x 80 at x 80, below a 24-pixel header,
// halfway down what the header and the soft-key bar leave.
const QRect BigPicture(80, 24 + (320 - 54) / 2 - 65, 80, 80);

} // namespace

class TestE2eMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void menuStartsApplicationsAndOpensFolders();
    void cancelKeyClosesFromAFolder();

private:
    // The screen shows this theme icon as the menu's big picture.
    void showsBig(const QString &icon);
    // Two Rights and the centre key on the desktop launch its second shortcut, Contacts.
    void desktopTakesTheKeys(int launchesBefore);

    std::unique_ptr<DemoPhone> m_phone;
};

void TestE2eMenu::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2eMenu::init()
{
    m_phone = std::make_unique<DemoPhone>();
    m_phone->start();
}

void TestE2eMenu::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

void TestE2eMenu::showsBig(const QString &icon)
{
    const QImage expected(
        m_phone->phone(QStringLiteral("/usr/language/theme/Sky/") + icon + QStringLiteral(".png")));
    QCOMPARE(expected.size(), BigPicture.size());
    // The screen reaches the picture once the keys before have been handled.
    QImage shot;
    int differing = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        shot = m_phone->screenshot();
        QVERIFY(!shot.isNull());
        differing = 0;
        for (int y = 0; y < expected.height(); y += 4)
            for (int x = 0; x < expected.width(); x += 4)
                if (qAlpha(expected.pixel(x, y)) == 255
                    && shot.pixel(BigPicture.x() + x, BigPicture.y() + y) != expected.pixel(x, y))
                    ++differing;
        if (differing == 0)
            return;
        QTest::qWait(100);
    }
    QVERIFY2(differing == 0, qPrintable(icon + QStringLiteral(" is not the big picture")));
}

void TestE2eMenu::desktopTakesTheKeys(int launchesBefore)
{
    QVERIFY(m_phone->keys(
        { QStringLiteral("RIGHT"), QStringLiteral("RIGHT"), QStringLiteral("RETURN") }));
    QTRY_COMPARE_WITH_TIMEOUT((m_phone->serve.pump(), int(m_phone->serve.out.count("=> Contacts"))),
        launchesBefore + 1, 10000);
}

void TestE2eMenu::menuStartsApplicationsAndOpensFolders()
{
    QVERIFY(m_phone->keys({ QStringLiteral("SOFTRIGHT") }));
    showsBig(QStringLiteral("messages_big"));

    // The menu stays open after it starts an application.
    QStringList toContacts(ContactsAt, QStringLiteral("RIGHT"));
    QVERIFY(m_phone->keys(toContacts << QStringLiteral("RETURN")));
    const QByteArray line = m_phone->serve.lineWith({ "/AM/Launcher", "launchApp", "=> Contacts" });
    QVERIFY2(!line.isEmpty(), m_phone->serve.out);
    showsBig(QStringLiteral("contacts_big"));

    // Into the folder and back: the folder's first entry, then the folder selected again.
    QVERIFY(m_phone->keys(QStringList(MultimediaAt - ContactsAt, QStringLiteral("RIGHT"))
        << QStringLiteral("RETURN")));
    showsBig(QStringLiteral("mediaplayer_big"));
    QVERIFY(m_phone->keys({ QStringLiteral("SOFTRIGHT") }));
    showsBig(QStringLiteral("folder_media_big"));

    // Back on the main menu closes it, and the desktop has the keys again.
    QVERIFY(m_phone->keys({ QStringLiteral("SOFTRIGHT") }));
    desktopTakesTheKeys(1);
    QVERIFY(m_phone->sorbenix.running());
}

void TestE2eMenu::cancelKeyClosesFromAFolder()
{
    QVERIFY(m_phone->keys({ QStringLiteral("SOFTRIGHT") }));
    showsBig(QStringLiteral("messages_big"));
    QVERIFY(
        m_phone->keys(QStringList(ToolsAt, QStringLiteral("RIGHT")) << QStringLiteral("RETURN")));
    showsBig(QStringLiteral("alarm_big"));
    QVERIFY(m_phone->keys({ QStringLiteral("F2") }));
    desktopTakesTheKeys(0);
    QCOMPARE(m_phone->serve.out.count("launchApp"), 1);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eMenu)

#include "tst_e2e_menu.moc"
