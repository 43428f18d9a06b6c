// What every settings dialog shares: it closes with the cancel keys and with the window
// manager's close, writing nothing, and gives the keys back to the window that had them; its
// texts come from the phone's language, or from en-us when that language has no file.

#include "../support/dialogdriver.h"
#include "globals.h"
#include "settingsfixture.h"
#include "zbrowser2.h"
#include "zbrowser3.h"
#include "zscreen.h"
#include "zsettings.h"
#include "zsoftkey.h"
#include "zwall.h"

#include <QWindow>

using namespace SettingsFixture;

namespace {

std::unique_ptr<MyBaseDlg> makeDialog(const QString &name)
{
    if (name == "ZScreen")
        return std::make_unique<ZScreen>();
    if (name == "ZSettings shortcuts" || name == "ZSettings buttons") {
        editorMode = name.endsWith("shortcuts") ? "Teclas" : "Botones";
        return std::make_unique<ZSettings>();
    }
    if (name == "ZWall")
        return std::make_unique<ZWall>();
    if (name == "ZBrowser2")
        return std::make_unique<ZBrowser2>("/");
    return std::make_unique<ZBrowser3>("/");
}

const QStringList Dialogs
    = { "ZScreen", "ZSettings shortcuts", "ZSettings buttons", "ZWall", "ZBrowser2", "ZBrowser3" };

} // namespace

class TestDialogFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void closes_data();
    void closes();
    void languageTexts_data();
    void languageTexts();

private:
    std::unique_ptr<Phone> m_phone;
};

void TestDialogFrame::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    QVERIFY(m_phone->write(Config, "[AM]\nIcons = 6\nWalltype = Wallchanger\n"));
    QVERIFY(m_phone->write(RegistryDump, "[a1]\nName = Camera\nBigIcon = app_camera\nType = 2\n"));
}

void TestDialogFrame::cleanup()
{
    m_phone.reset();
}

void TestDialogFrame::closes_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("way");
    for (const QString &dialog : Dialogs) {
        for (const char *way : { "window manager", "hang-up key", "cancel key" })
            QTest::newRow(qPrintable(dialog + ", " + way)) << dialog << QString(way);
    }
}

void TestDialogFrame::closes()
{
    QFETCH(QString, dialog);
    QFETCH(QString, way);
    // The window that has the keys before the dialog opens: the desktop, say.
    ZKbMainWidget desktop;
    desktop.show();
    desktop.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &desktop);

    const QByteArray before = m_phone->read(Config);
    std::unique_ptr<MyBaseDlg> window = makeDialog(dialog);
    // The dialog's first row highlighted, whatever it is.
    DialogDriver::whenShown<MyBaseDlg>([&](MyBaseDlg *shown) {
        QCOMPARE(shown, window.get());
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        if (way == "window manager")
            shown->windowHandle()->close();
        else
            DialogDriver::press(way == "cancel key" ? Ezx::Keys::Cancel : Ezx::Keys::HangUp);
    });
    // Should the close not end exec(), this does, and the test fails rather than hangs.
    bool stuck = false;
    QTimer::singleShot(3000, window.get(), [&] {
        stuck = true;
        QMetaObject::invokeMethod(window.get(), "reject");
    });
    QCOMPARE(window->exec(), 0);
    QVERIFY(!stuck);
    QVERIFY(!window->isVisible());
    QCOMPARE(m_phone->read(Config), before);
    QTRY_COMPARE(QApplication::activeWindow(), &desktop);
}

void TestDialogFrame::languageTexts_data()
{
    QTest::addColumn<QString>("language"); // SYS_SYSTEM_SET/LanguageType; null: none set
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("back");
    QTest::newRow("no language set: en-us") << QString() << "WALL"
                                            << "MENU_BACK";
    QTest::newRow("a language with a file") << "es-es"
                                            << "Fondo"
                                            << "Volver";
    QTest::newRow("a language without a file: en-us") << "xx-xx"
                                                      << "WALL"
                                                      << "MENU_BACK";
}

void TestDialogFrame::languageTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, back);
    QVERIFY(writeFile(appDirectory() + "languages/es-es",
        "[SCREEN]\nWALL = Fondo\n[COMMON]\nMENU_BACK = Volver\n"));
    if (!language.isNull()) {
        QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_system.cfg",
            "[SYS_SYSTEM_SET]\nLanguageType = " + language.toUtf8() + "\n"));
    }
    // The language is looked up again by every dialog built, not once at start-up.
    ZWall dialog;
    QCOMPARE(dialog.getMainWidgetTitle(), title);
    QCOMPARE(dialog.softKey()->text(ZSoftKey::RIGHT), back);
}

SETTINGS_TEST_MAIN(TestDialogFrame)
#include "tst_dialogframe.moc"
