/*
 * Checks the stored state of the phone and the calls that read or change it: status queries, setup
 * utility, keypad lock, TAPI, theme and Bluetooth. Most of them meet in one file,
 * /ezxsim/phone.cfg below EZX_ROOT, so a value set through one call is often checked through
 * another or written to the file directly. The wallpaper comes from theme files of its own. Each
 * test has a fresh root folder, but whether TAPI is initialised is remembered by the process and
 * is reset separately.
 */
#include "bluetooth.h"
#include "devicepath.h"
#include "keyboardlockclient.h"
#include "phonestate.h"
#include "setuptheme.h"
#include "setuputility.h"
#include "tapi.h"
#include "testmain.h"
#include "utilstatus.h"
#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

using namespace Ezx;

namespace {

// Takes a path as the phone sees it and writes below the test's root, so init() must have set
// EZX_ROOT. Missing folders are created and an existing file is replaced. The file is closed on
// return, so the content is on disk before the next call reads it.
void writeFile(const QString &phonePath, const QByteArray &content)
{
    const QString path = devicePath(phonePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestPhoneState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void storedValuesWinOverDefaults();
    void stateQueries();
    void setupUtility();
    void setupUtilityRefusesOutOfRange_data();
    void setupUtilityRefusesOutOfRange();
    void keyboardLockNeedsConnection();
    void tapi_data();
    void tapi();
    void tapiCharBufferNeverOverflows();
    void themeWallpaper_data();
    void themeWallpaper();
    void bluetooth();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestPhoneState::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("EZX_ROOT", m_root->path().toLocal8Bit());
    // A new folder does not undo an earlier TAPI_CLIENT_Init(), and tapiCharBufferNeverOverflows()
    // leaves the client initialised. Without this call the "not initialised" row would depend on
    // the order of the tests.
    TAPI_CLIENT_Fini();
}

void TestPhoneState::cleanup()
{
    qunsetenv("EZX_ROOT");
    m_root.reset();
}

// The built-in value of each key. An empty expected text stands for a key that has none.
void TestPhoneState::defaults_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("slider closed") << QByteArray(PhoneState::Slider) << "1";
    QTest::newRow("no call") << QByteArray(PhoneState::InCall) << "0";
    QTest::newRow("keypad unlocked") << QByteArray(PhoneState::KeypadLock) << "0";
    QTest::newRow("airplane off") << QByteArray(PhoneState::Airplane) << "0";
    QTest::newRow("alert style") << QByteArray(PhoneState::AlertStyle) << "0";
    QTest::newRow("volume") << QByteArray(PhoneState::SpeakerVolume) << "4";
    QTest::newRow("bluetooth off") << QByteArray(PhoneState::Bluetooth) << "0";
    QTest::newRow("imei") << QByteArray(PhoneState::Imei) << "354806001234567";
    QTest::newRow("bp version") << QByteArray(PhoneState::BpVersion) << "R4513_G_08.B7.E0R";
    QTest::newRow("other key") << QByteArray("PhonePid") << "";
}

void TestPhoneState::defaults()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, expected);
    // A value found in a file would hide the default, so the test makes sure that there is no
    // file.
    QVERIFY(!QFile::exists(PhoneState::filePath()));
    QCOMPARE(PhoneState::defaultText(key.constData()), expected);
    // A built-in default goes before the caller's fallback: the slider reads "1" here, while
    // PhonePid, which has no default, gives "fallback".
    QCOMPARE(PhoneState::text(key.constData(), QStringLiteral("fallback")),
        expected.isEmpty() ? QStringLiteral("fallback") : expected);
    // The IMEI is too large for an int and the version is no number, so both are left out. As 99
    // is none of the defaults, it would show up if the fallback were used.
    if (!expected.isEmpty() && key != PhoneState::Imei && key != PhoneState::BpVersion)
        QCOMPARE(PhoneState::number(key.constData(), 99), expected.toInt());
}

void TestPhoneState::storedValuesWinOverDefaults()
{
    QVERIFY(PhoneState::setNumber(PhoneState::Slider, 0));
    // An empty text is a stored value too. It must come back empty below, neither as the default
    // IMEI nor as the fallback "x".
    QVERIFY(PhoneState::setText(PhoneState::Imei, QString()));
    QVERIFY(PhoneState::setText(PhoneState::PhonePid, QStringLiteral("812")));

    // The state lives where the simulator and other processes look for it.
    QCOMPARE(PhoneState::filePath(), devicePath(QStringLiteral("/ezxsim/phone.cfg")));
    // Reads the file without PhoneState, to pin the group and key names on which other programs
    // rely.
    const ZConfig file(PhoneState::filePath(), false);
    QCOMPARE(
        file.readEntry(QStringLiteral("PHONE"), QStringLiteral("Slider")), QStringLiteral("0"));

    QCOMPARE(PhoneState::number(PhoneState::Slider), 0);
    QCOMPARE(PhoneState::text(PhoneState::Imei, QStringLiteral("x")), QString());
    QCOMPARE(PhoneState::number(PhoneState::PhonePid), 812);
    // The volume was never stored, so its default still holds although the file now exists.
    QCOMPARE(PhoneState::number(PhoneState::SpeakerVolume), 4);
}

void TestPhoneState::stateQueries()
{
    QCOMPARE(UTIL_GetSliderStatus(), 1);
    QCOMPARE(UTIL_GetPhoneInCall(), 0);
    QCOMPARE(UTIL_GetKeypadLockStatus(), 0);

    // The file changes after the first queries, and the next ones must see it, so the calls may
    // not hold on to values read earlier. InCall = 2 must come back as 2 and not be reduced to yes
    // or no.
    writeFile(
        QStringLiteral("/ezxsim/phone.cfg"), "[PHONE]\nSlider = 0\nInCall = 2\nKeypadLock = 1\n");
    QCOMPARE(UTIL_GetSliderStatus(), 0);
    QCOMPARE(UTIL_GetPhoneInCall(), 2);
    QCOMPARE(UTIL_GetKeypadLockStatus(), 1);
}

void TestPhoneState::setupUtility()
{
    QVERIFY(!SETUP_Utility::isAirplaneModeOn());
    QVERIFY(SETUP_Utility::setAirplaneMode(true));
    QVERIFY(SETUP_Utility::isAirplaneModeOn());
    QVERIFY(SETUP_Utility::setAirplaneMode(false));
    QVERIFY(!SETUP_Utility::isAirplaneModeOn());

    // The highest volume accepted; 8 is refused in the range test below.
    QVERIFY(SETUP_Utility::setSpeakerVolume(7));
    QCOMPARE(PhoneState::number(PhoneState::SpeakerVolume), 7);

    // Starts as something other than the expected style, so the comparison fails if the call
    // leaves it untouched.
    ENUM_ALERT_STYLE style = ALERT_STYLE_SILENT;
    SETUP_Utility::getAlertStyle(style);
    QCOMPARE(style, ALERT_STYLE_RING);
    QVERIFY(SETUP_Utility::setActiveAlertStyle(ALERT_STYLE_VIB_THEN_RING));
    SETUP_Utility::getAlertStyle(style);
    QCOMPARE(int(style), 2);

    // A stored style outside 0-4 comes back as it is, so the profile popup can mark no row.
    QVERIFY(PhoneState::setNumber(PhoneState::AlertStyle, 9));
    SETUP_Utility::getAlertStyle(style);
    QCOMPARE(int(style), 9);
}

// The values next to both ends of the two ranges, 0 to 7 for the volume and 0 to 4 for the style.
void TestPhoneState::setupUtilityRefusesOutOfRange_data()
{
    QTest::addColumn<bool>("volume"); // else alert style
    QTest::addColumn<int>("value");
    QTest::newRow("volume -1") << true << -1;
    QTest::newRow("volume 8") << true << 8;
    QTest::newRow("style -1") << false << -1;
    QTest::newRow("style 5") << false << 5;
}

void TestPhoneState::setupUtilityRefusesOutOfRange()
{
    QFETCH(bool, volume);
    QFETCH(int, value);
    const char *key = volume ? PhoneState::SpeakerVolume : PhoneState::AlertStyle;
    const int before = PhoneState::number(key);
    // Announced before the call that causes it, with the refused value as part of the text.
    TestMain::expectWarning(
        volume ? "speaker volume out of range:" : "alert style out of range:", value);
    QVERIFY(volume ? !SETUP_Utility::setSpeakerVolume(value)
                   : !SETUP_Utility::setActiveAlertStyle(ENUM_ALERT_STYLE(value)));
    // A refused value must not reach the state, not even cut to the nearest allowed one.
    QCOMPARE(PhoneState::number(key), before);
}

// Lock changes need a connection, but the lock itself is part of the phone's state and belongs to
// no client. It outlives the connection that set it.
void TestPhoneState::keyboardLockNeedsConnection()
{
    UTIL_KeyboardLockClient client;
    TestMain::expectWarning("keypad lock change without a connection to the server");
    QVERIFY(!client.lockKeyboard());
    QCOMPARE(UTIL_GetKeypadLockStatus(), 0);

    QVERIFY(client.connectToServer());
    QVERIFY(client.lockKeyboard());
    client.disConnect();
    QCOMPARE(UTIL_GetKeypadLockStatus(), 1); // the lock stays after the client goes

    // A client that has disconnected is refused like one that never connected, and the lock stays
    // on.
    TestMain::expectWarning("keypad lock change without a connection to the server");
    QVERIFY(!client.unlockKeyboard());
    QCOMPARE(UTIL_GetKeypadLockStatus(), 1);

    // A different client can release the lock, even though it did not set it.
    UTIL_KeyboardLockClient other;
    other.connectToServer();
    QVERIFY(other.unlockKeyboard());
    other.disConnect();
    QCOMPARE(UTIL_GetKeypadLockStatus(), 0);
}

// Each row gives the result code and text for both values. The stored IMEI "0123" must keep its
// leading zero, so it is handled as text. Stored but empty values are an error and do not bring
// back the defaults.
void TestPhoneState::tapi_data()
{
    QTest::addColumn<bool>("init");
    QTest::addColumn<QByteArray>("stateFile");
    QTest::addColumn<int>("imeiResult");
    QTest::addColumn<QByteArray>("imei");
    QTest::addColumn<int>("bpResult");
    QTest::addColumn<QByteArray>("bp");

    QTest::newRow("defaults") << true << QByteArray() << 0 << QByteArray("354806001234567") << 0
                              << QByteArray("R4513_G_08.B7.E0R");
    QTest::newRow("stored") << true << QByteArray("[PHONE]\nImei = 0123\nBpVersion = B 1\n") << 0
                            << QByteArray("0123") << 0 << QByteArray("B 1");
    QTest::newRow("empty values fail")
        << true << QByteArray("[PHONE]\nImei =\nBpVersion =\n") << int(TAPI_ERROR_NO_VALUE)
        << QByteArray() << int(TAPI_ERROR_NO_VALUE) << QByteArray();
    QTest::newRow("not initialised")
        << false << QByteArray() << int(TAPI_ERROR_NOT_INITIALISED) << QByteArray()
        << int(TAPI_ERROR_NOT_INITIALISED) << QByteArray();
}

void TestPhoneState::tapi()
{
    QFETCH(bool, init);
    QFETCH(QByteArray, stateFile);
    QFETCH(int, imeiResult);
    QFETCH(QByteArray, imei);
    QFETCH(int, bpResult);
    QFETCH(QByteArray, bp);

    if (!stateFile.isEmpty())
        writeFile(QStringLiteral("/ezxsim/phone.cfg"), stateFile);
    if (init)
        QCOMPARE(TAPI_CLIENT_Init(0, 0), 0);

    // Old content has to disappear even when the call fails: the failing rows expect an empty
    // text.
    QByteArray text("stale");
    QCOMPARE(TAPI_ACCE_GetImei(text), imeiResult);
    QCOMPARE(text, imei);

    char buffer[192];
    // With no zero byte in the buffer beforehand, the text read from it below ends correctly only
    // if the call wrote a terminator. The failing rows need one at the very start.
    std::memset(buffer, 'x', sizeof buffer);
    QCOMPARE(TAPI_ACCE_GetBpVersionInfo(buffer, sizeof buffer), bpResult);
    QCOMPARE(QByteArray(buffer), bp);

    // Succeeds in the "not initialised" row too, so ending a client that was never started is no
    // error. Afterwards the IMEI must be refused in every row.
    QCOMPARE(TAPI_CLIENT_Fini(), 0);
    QCOMPARE(TAPI_ACCE_GetImei(text), int(TAPI_ERROR_NOT_INITIALISED));
}

void TestPhoneState::tapiCharBufferNeverOverflows()
{
    TAPI_CLIENT_Init(0, 0);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // Only the first 5 bytes are the caller's; the rest must stay untouched.
    QCOMPARE(TAPI_ACCE_GetImei(buffer, 5), 0);
    // Of the five bytes one goes to the terminator, which leaves room for the first four digits of
    // 354806001234567. The cut is not reported as an error.
    QCOMPARE(QByteArray(buffer), QByteArray("3548"));
    QCOMPARE(QByteArray(buffer + 5, 3), QByteArray("xxx"));

    // No buffer, or one without room even for the terminator, is an error of its own, and the
    // bytes behind the caller's part still may not change.
    QCOMPARE(TAPI_ACCE_GetImei(nullptr, 5), int(TAPI_ERROR_BAD_BUFFER));
    QCOMPARE(TAPI_ACCE_GetImei(buffer, 0), int(TAPI_ERROR_BAD_BUFFER));
    QCOMPARE(QByteArray(buffer + 5, 3), QByteArray("xxx"));
}

// The skin folder comes from ezx_theme.cfg and the wallpaper name from theme.ini in it. A relative
// name is joined to the folder with a single slash, and an absolute one is taken as it is. If a
// link in this chain is missing, or the element is 3 and not 10, the result is empty.
void TestPhoneState::themeWallpaper_data()
{
    QTest::addColumn<QByteArray>("themeCfg");
    QTest::addColumn<QByteArray>("themeIni"); // in /themes/blue/
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("expected");

    const QByteArray blue("[THEME_GROUP_LOG]\nCurrentSkin = /themes/blue\n");
    QTest::newRow("relative name")
        << blue << QByteArray("[THEME]\nWallpaper = wall.jpg\n") << 10 << "/themes/blue/wall.jpg";
    QTest::newRow("phone path") << blue << QByteArray("[THEME]\nWallpaper = /mmc/mmca1/pic.png\n")
                                << 10 << "/mmc/mmca1/pic.png";
    QTest::newRow("trailing slash in skin")
        << QByteArray("[THEME_GROUP_LOG]\nCurrentSkin = /themes/blue/\n")
        << QByteArray("[THEME]\nWallpaper = w.png\n") << 10 << "/themes/blue/w.png";
    QTest::newRow("no wallpaper key") << blue << QByteArray("[THEME]\n") << 10 << "";
    QTest::newRow("no theme.ini") << blue << QByteArray() << 10 << "";
    QTest::newRow("no current skin")
        << QByteArray() << QByteArray("[THEME]\nWallpaper = w.png\n") << 10 << "";
    QTest::newRow("other element") << blue << QByteArray("[THEME]\nWallpaper = w.png\n") << 3 << "";
}

// An empty column means that the file is not created at all. The expected texts are phone paths,
// so the result must not contain the test's root folder.
void TestPhoneState::themeWallpaper()
{
    QFETCH(QByteArray, themeCfg);
    QFETCH(QByteArray, themeIni);
    QFETCH(int, element);
    QFETCH(QString, expected);
    if (!themeCfg.isEmpty())
        writeFile(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg"), themeCfg);
    if (!themeIni.isEmpty())
        writeFile(QStringLiteral("/themes/blue/theme.ini"), themeIni);
    QCOMPARE(SETUP_THEME::getThemeValue(element), expected);
}

void TestPhoneState::bluetooth()
{
    // The new root is empty, and the marker file needs this folder to exist.
    QVERIFY(QDir().mkpath(devicePath(QStringLiteral("/tmp"))));
    const QString marker = devicePath(QStringLiteral("/tmp/BT.on"));

    // Switching on does two things: it stores 1 in the phone's state and creates the marker file.
    QCOMPARE(BT_PowerOn(), 0);
    QCOMPARE(PhoneState::number(PhoneState::Bluetooth), 1);
    QVERIFY(QFileInfo(marker).isFile());

    QCOMPARE(MBTAPI_CTRL_PowerOff(), 0);
    QCOMPARE(PhoneState::number(PhoneState::Bluetooth), 0);
    QVERIFY(QFileInfo(marker).isFile()); // the program removes it itself
}

SORBENIX_TEST_GUILESS_MAIN(TestPhoneState)
#include "tst_phonestate.moc"
