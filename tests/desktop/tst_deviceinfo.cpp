// The phone's information notices: the version text line by line, and the notices the real
// desktop shows for the IMEI and the versions, with the telephony queries working or failing.

#include "desktopfixture.h"

#include "desktopstate.h"
#include "deviceinfotext.h"
#include "globals.h"
#include "phonestate.h"
#include "screenx.h"
#include "zcalls.h"
#include "znoticedlg.h"

#include <QLoggingCategory>
#include <QPointer>

#include <memory>
#include <optional>

using namespace DesktopFixture;

// The tests work on two levels. The DeviceInfo functions are called directly to pin down the exact
// text and how a missing file differs from an empty one. notices() then sets the phone's answers,
// builds a real ScreenX, asks for the IMEI or the versions and inspects the notice that opens. An
// empty answer in the phone's state stands for a failing query, which is expected to leave a trace
// line and still open the notice. Phone, language file and desktop state are made anew before each
// row.
class TestDeviceInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void versionText_data();
    void versionText();
    void firstLine_data();
    void firstLine();
    void notices_data();
    void notices();

private:
    std::unique_ptr<Phone> m_phone;
};

void TestDeviceInfo::init()
{
    m_phone = std::make_unique<Phone>();
    QVERIFY(m_phone->isValid());
    // These labels return in the expected texts and titles below, so change them together.
    QVERIFY(writeAppFile("languages/en-us",
        "[CALLS]\nVERSIONAP = Software\nVERSIONBP = Modem\nPROPERTIES = Phone information\n"));
    // The state is global and would otherwise carry values such as popupOpen from one row to the
    // next.
    desk = DesktopState();
    // The failure's trace line is a debug line, off unless asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("sorbenix.deviceinfo.debug=true"));
}

void TestDeviceInfo::cleanup()
{
    m_phone.reset();
}

void TestDeviceInfo::versionText_data()
{
    // The optional keeps two cases apart: no value means that the file could not be read, an empty
    // string that its first line is empty.
    QTest::addColumn<std::optional<QString>>("apLine");
    QTest::addColumn<QString>("bp");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("file and modem")
        << std::optional<QString>(QStringLiteral("R52_G_0D.B2.A0P")) << "BP 8.4"
        << QStringList { "", "Software:", "R52_G_0D.B2.A0P", "", "Modem:", "BP 8.4", "" };
    // Without the file, the line and the blank line after it are both left out, so the second
    // heading follows directly on the first.
    QTest::newRow("no file") << std::optional<QString>() << "BP 8.4"
                             << QStringList { "", "Software:", "Modem:", "BP 8.4", "" };
    // An empty modem answer keeps its heading and an empty line below it; only the first part can
    // be shortened.
    QTest::newRow("query failed") << std::optional<QString>(QStringLiteral("R52")) << ""
                                  << QStringList { "", "Software:", "R52", "", "Modem:", "", "" };
    QTest::newRow("empty first line") << std::optional<QString>(
        QString()) << "BP" << QStringList { "", "Software:", "", "", "Modem:", "BP", "" };
}

void TestDeviceInfo::versionText()
{
    QFETCH(std::optional<QString>, apLine);
    QFETCH(QString, bp);
    QFETCH(QStringList, lines);

    // Split at the newlines so that a failure names the line that differs. The empty first and
    // last entries mean that the text starts and ends with a newline.
    QCOMPARE(
        DeviceInfo::versionText(QStringLiteral("Software"), apLine, QStringLiteral("Modem"), bp)
            .split(QLatin1Char('\n')),
        lines);
}

void TestDeviceInfo::firstLine_data()
{
    QTest::addColumn<QByteArray>("content"); // "dir": a directory in the file's place
    QTest::addColumn<std::optional<QString>>("line");

    QTest::newRow("one line") << QByteArray("R52_G\n") << std::optional<QString>("R52_G");
    QTest::newRow("no newline") << QByteArray("R52_G") << std::optional<QString>("R52_G");
    // The carriage return belongs to the line end and must not stay in the result.
    QTest::newRow("several lines, CRLF")
        << QByteArray("first\r\nsecond\n") << std::optional<QString>("first");
    // An empty file can be read, so the result is an empty string and not a missing value.
    QTest::newRow("empty file") << QByteArray("") << std::optional<QString>(QString());
    QTest::newRow("a directory") << QByteArray("dir") << std::optional<QString>();
}

void TestDeviceInfo::firstLine()
{
    QFETCH(QByteArray, content);
    QFETCH(std::optional<QString>, line);

    const QString path = m_phone->path(QStringLiteral("/etc/base_version.txt"));
    // A directory at this path exists but cannot be read as a file, which tests a failed open
    // apart from a missing file.
    if (content == "dir")
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(m_phone->write(QStringLiteral("/etc/base_version.txt"), content));
    QCOMPARE(DeviceInfo::firstLine(path), line);
    // A path that does not exist gives no value either, whatever the row has written.
    QCOMPARE(DeviceInfo::firstLine(path + QLatin1String(".missing")), std::optional<QString>());
}

void TestDeviceInfo::notices_data()
{
    QTest::addColumn<bool>("flex");
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("bp");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("trace");

    QTest::newRow("IMEI") << false << "354806001234567"
                          << "BP" << QByteArray() << "354806001234567"
                          << "IMEI"
                          << "";
    // A failing query still opens the notice, with an empty text, and the trace line carries the
    // error.
    QTest::newRow("IMEI failing") << false << ""
                                  << "BP" << QByteArray() << ""
                                  << "IMEI"
                                  << "*** FAIL: error 2";
    // Only the first line of the file is shown: "old" does not appear in the expected text.
    QTest::newRow("versions") << true << "1"
                              << "BP 8.4" << QByteArray("R52\nold\n")
                              << "\nSoftware:\nR52\n\nModem:\nBP 8.4\n"
                              << "Phone information"
                              << "";
    QTest::newRow("versions without the file")
        << true << "1"
        << "BP 8.4" << QByteArray() << "\nSoftware:\nModem:\nBP 8.4\n"
        << "Phone information"
        << "";
    QTest::newRow("versions, modem failing")
        << true << "1"
        << "" << QByteArray("R52\n") << "\nSoftware:\nR52\n\nModem:\n\n"
        << "Phone information"
        << "*** FAIL: error 2";
}

void TestDeviceInfo::notices()
{
    QFETCH(bool, flex);
    QFETCH(QString, imei);
    QFETCH(QString, bp);
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, trace);

    QVERIFY(Ezx::PhoneState::setText(Ezx::PhoneState::Imei, imei));
    QVERIFY(Ezx::PhoneState::setText(Ezx::PhoneState::BpVersion, bp));
    // Rows with an empty `file` write nothing, so for them the version file does not exist at all.
    if (!file.isEmpty())
        QVERIFY(m_phone->write(QStringLiteral("/etc/base_version.txt"), file));
    // Both notices carry the theme's "ok_pop" in their title.
    QVERIFY(m_phone->write("/ezxlocal/download/appwrite/setup/ezx_theme.cfg",
        "[THEME_GROUP_LOG]\nCurrentSkin = /theme\n"));
    QVERIFY(writeImage(m_phone->path("/theme/ok_pop.png"), solidImage(16, 16, Qt::darkGreen)));
    ScreenX screen(nullptr, nullptr, 0);
    // A QPointer turns null when its object is deleted, so the end of the old dialer can be
    // observed without touching freed memory.
    QPointer<zCalls> dialer = screen.dialer();
    // Set to 1 beforehand, so that the 0 checked below has to come from the notice being shown.
    desk.popupOpen = 1;

    // Registered before the call that logs it. QtTest fails the row if the message does not
    // arrive.
    if (!trace.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(trace));
    if (flex)
        screen.showFLEX();
    else
        screen.showIMEI();

    auto *notice = screen.findChild<ZNoticeDlg *>(QStringLiteral("z"));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->instructText(), text);
    QCOMPARE(notice->title(), title);
    // The size is that of the picture written above, which shows that the icon was loaded from the
    // theme.
    QCOMPARE(notice->titleIcon().size(), QSize(16, 16));
    QCOMPARE(desk.popupOpen, 0);
    // A fresh dialer waits for the next digit; the one that asked goes.
    QVERIFY(screen.dialer() != dialer.data());
    // QTRY_VERIFY keeps handling events while it waits, so the old dialer may also be deleted
    // later from the event loop.
    QTRY_VERIFY(dialer.isNull());
}

DESKTOP_TEST_MAIN(TestDeviceInfo)
#include "tst_deviceinfo.moc"
