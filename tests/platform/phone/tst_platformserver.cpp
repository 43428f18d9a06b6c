/*
 * Checks what the phone-side API calls put on the "EZX/Platform/Server" channel. A table pairs
 * each call with the message name and payload bytes it must produce; one test runs once per row,
 * with a QCopChannel listening in the server's place, and compares what arrives. The other test
 * makes calls that must be refused and proves their silence with a marker request sent after them.
 * Both run in a fresh temporary EZX_ROOT, and the listening channel has to exist before the first
 * call.
 */
#include "amactiondata.h"
#include "ammainmenu.h"
#include "bluetooth.h"
#include "keyboardlockclient.h"
#include "mediaplayerclient.h"
#include "platformserver.h"
#include "qcopchannel.h"
#include "setuputility.h"
#include "testmain.h"
#include "voicecallsender.h"
#include "zsms.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Ezx;

namespace {

// Hand-written wire bytes, so an encoder that drifts from Qt's QString or int layout fails.
QByteArray hex(const char *bytes)
{
    return QByteArray::fromHex(bytes);
}

// One row of the table. The data is the complete payload, so a missing field or an extra trailing
// byte fails the comparison as well.
struct Request
{
    const char *name;
    std::function<void()> call;
    QByteArray msg;
    QByteArray data;
};

const std::vector<Request> &requests()
{
    // A string travels as a big-endian 32-bit byte count followed by UTF-16 units: "+34 9\xe9" has
    // six characters, so the count is 0x0c, and the byte e9 becomes 00e9 as in Latin-1. An empty
    // number must give the count 0, not the ffffffff that Qt writes for a null QString.
    static const std::vector<Request> table = {
        { "request with raw data", [] { PlatformServer::request("ping(int)", hex("0000002a")); },
            "ping(int)", hex("0000002a") },
        { "makeCall", [] { PHONE_VoiceCallSender::makeCall("+34 9\xe9", 0); }, "makeCall(QString)",
            hex("0000000c"
                "002b0033003400200039"
                "00e9") },
        { "makeCall empty", [] { PHONE_VoiceCallSender::makeCall(QByteArray(), 0); },
            "makeCall(QString)", hex("00000000") },
        { "invokeAction",
            [] {
                AM_ActionData action;
                action.setAction(QStringLiteral("TakingPhoto"));
                action.invoke();
            },
            "invokeAction(QString)", PlatformServer::stringArg(QStringLiteral("TakingPhoto")) },
        { "showMainMenu",
            [] {
                AM_MainMenuInterface menu;
                menu.ShowMainMenu();
            },
            "showMainMenu()", QByteArray() },
        { "composeMsg",
            [] {
                // Two strings follow each other without a separator: "1" takes 2 bytes and "hi"
                // takes 4, each after its own count.
                ZSMS sms(nullptr, nullptr);
                sms.composeMsg(ZSMS_OutgoingMsg(QStringLiteral("1"), QStringLiteral("hi")));
            },
            "composeMsg(QString,QString)",
            hex("00000002"
                "0031"
                "00000004"
                "00680069") },
        { "pause", [] { IDLE_MediaPlayer_Client::sendPauseCmd(); }, "mediaPlayer(QString)",
            PlatformServer::stringArg(QStringLiteral("pause")) },
        { "next", [] { IDLE_MediaPlayer_Client::sendNextCmd(); }, "mediaPlayer(QString)",
            PlatformServer::stringArg(QStringLiteral("next")) },
        { "prev", [] { IDLE_MediaPlayer_Client::sendPrevCmd(); }, "mediaPlayer(QString)",
            PlatformServer::stringArg(QStringLiteral("prev")) },
        { "keyboard lock",
            [] {
                // The client must be connected before it locks; without connectToServer() the call
                // only warns, as the last test shows.
                UTIL_KeyboardLockClient client;
                client.connectToServer();
                client.lockKeyboard();
                client.disConnect();
            },
            "keyboardLock(int)", hex("00000001") },
        { "keyboard unlock",
            [] {
                UTIL_KeyboardLockClient client;
                client.connectToServer();
                client.unlockKeyboard();
                client.disConnect();
            },
            "keyboardLock(int)", hex("00000000") },
        { "bluetooth on", [] { BT_PowerOn(); }, "bluetooth(int)", hex("00000001") },
        { "bluetooth off", [] { MBTAPI_CTRL_PowerOff(); }, "bluetooth(int)", hex("00000000") },
        { "airplane on", [] { SETUP_Utility::setAirplaneMode(true); }, "airplaneMode(int)",
            hex("00000001") },
        { "volume", [] { SETUP_Utility::setSpeakerVolume(6); }, "speakerVolume(int)",
            hex("00000006") },
        { "alert style", [] { SETUP_Utility::setActiveAlertStyle(ALERT_STYLE_SILENT); },
            "alertStyle(int)", hex("00000004") },
    };
    return table;
}

} // namespace

class TestPlatformServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void requestArrives_data();
    void requestArrives();
    void refusedOrUnconnectedCallsSendNothing();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestPlatformServer::init()
{
    // Deleting the QTemporaryDir removes the directory, so it is kept in a member for as long as
    // EZX_ROOT names its path.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("EZX_ROOT", m_root->path().toLocal8Bit());
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("tmp")));
}

void TestPlatformServer::cleanup()
{
    qunsetenv("EZX_ROOT");
    m_root.reset();
}

void TestPlatformServer::requestArrives_data()
{
    // Only the row's index goes through QTest's data table; the callable stays in requests(),
    // whose static table both functions index.
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < requests().size(); ++i)
        QTest::newRow(requests()[i].name) << int(i);
}

void TestPlatformServer::requestArrives()
{
    QFETCH(int, row);
    const Request &request = requests()[size_t(row)];
    QCopChannel server(QStringLiteral("EZX/Platform/Server"));
    QSignalSpy spy(&server, &QCopChannel::received);

    request.call();
    // Delivery needs the event loop, hence the retrying compare. The first argument of the
    // recorded signal is the message name, the second its payload.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), request.msg);
    QCOMPARE(spy.at(0).at(1).toByteArray(), request.data);
}

void TestPlatformServer::refusedOrUnconnectedCallsSendNothing()
{
    QCopChannel server(QStringLiteral("EZX/Platform/Server"));
    QSignalSpy spy(&server, &QCopChannel::received);

    // This client is never connected, which is the reason for the refusal. The values 8 and 5
    // below are out of range, while the table above has volume 6 and the silent style accepted.
    UTIL_KeyboardLockClient client;
    TestMain::expectWarning("keypad lock change without a connection to the server");
    client.lockKeyboard();
    TestMain::expectWarning("speaker volume out of range:", 8);
    SETUP_Utility::setSpeakerVolume(8);
    TestMain::expectWarning("alert style out of range:", 5);
    SETUP_Utility::setActiveAlertStyle(ENUM_ALERT_STYLE(5));
    // A request after them shows that everything before it has been delivered.
    PlatformServer::request("marker()");
    // Had a refused call sent something, it would arrive ahead of the marker and be the first
    // entry in the spy.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("marker()"));
}

SORBENIX_TEST_GUILESS_MAIN(TestPlatformServer)
#include "tst_platformserver.moc"
