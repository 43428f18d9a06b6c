// The idle screen on Qt's vnc platform, seen through a minimal RFB 3.3 client: the handshake,
// the phone's 240 x 320 frame, a first update with a picture in it, and a key from the client
// that reaches the desktop.

#include "demophone.h"
#include "testmain.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

#include <memory>
#include <set>

namespace {

// A port nothing listens on now; the idle screen takes it a moment later.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

class RfbClient
{
public:
    bool connectTo(quint16 port)
    {
        // The server listens once the screen is up, which is before the application channel.
        return QTest::qWaitFor(
            [&] {
                m_socket.abort();
                m_socket.connectToHost(QHostAddress::LocalHost, port);
                return m_socket.waitForConnected(500);
            },
            10000);
    }

    // Exactly n bytes, or fewer when the server went quiet for 5 s or closed.
    QByteArray read(qint64 n)
    {
        QByteArray data;
        while (data.size() < n) {
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(5000))
                break;
            data += m_socket.read(n - data.size());
        }
        return data;
    }
    quint32 read32()
    {
        const QByteArray b = read(4);
        return b.size() == 4 ? qFromBigEndian<quint32>(b.constData()) : 0xffffffffu;
    }
    void write(const QByteArray &data)
    {
        m_socket.write(data);
        m_socket.flush();
    }

private:
    QTcpSocket m_socket;
};

QByteArray be16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    return QByteArray(b, 2);
}

QByteArray be32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

} // namespace

class TestE2eVnc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clientSeesAndDrivesThePhone();

private:
    std::unique_ptr<DemoPhone> m_phone;
    quint16 m_port = 0;
};

void TestE2eVnc::initTestCase()
{
    DemoPhone::checkHost();
}

void TestE2eVnc::init()
{
    m_port = freePort();
    QVERIFY(m_port != 0);
    m_phone = std::make_unique<DemoPhone>();
    m_phone->platform = QStringLiteral("vnc:size=240x320:port=%1").arg(m_port);
    // Qt's VNC platform announces its port as a warning.
    m_phone->expectWarning(QStringLiteral("^warning: QVncServer created on port "));
    m_phone->start();
}

void TestE2eVnc::cleanup()
{
    m_phone->stop();
    m_phone.reset();
}

void TestE2eVnc::clientSeesAndDrivesThePhone()
{
    RfbClient rfb;
    QVERIFY2(rfb.connectTo(m_port), "nothing listens on the VNC port");

    const QByteArray version = rfb.read(12);
    QVERIFY2(version.startsWith("RFB 003.") && version.endsWith('\n'), version.constData());
    rfb.write("RFB 003.003\n");
    QCOMPARE(rfb.read32(), 1u); // security: none

    rfb.write(QByteArray(1, '\1')); // ClientInit, shared
    const QByteArray init = rfb.read(24);
    QCOMPARE(init.size(), 24);
    QCOMPARE(qFromBigEndian<quint16>(init.constData()), quint16(240));
    QCOMPARE(qFromBigEndian<quint16>(init.constData() + 2), quint16(320));
    const int bytesPerPixel = quint8(init[4]) / 8;
    QVERIFY(bytesPerPixel == 1 || bytesPerPixel == 2 || bytesPerPixel == 4);
    const quint32 nameLength = qFromBigEndian<quint32>(init.constData() + 20);
    QVERIFY(nameLength < 1024);
    rfb.read(nameLength);

    // A full update in the server's own pixel format and the raw encoding. As every real client
    // does, both are named first: Qt's server sends no pixels without them.
    rfb.write(QByteArray(4, '\0') + init.mid(4, 16));
    rfb.write(QByteArray(1, '\2') + QByteArray(1, '\0') + be16(1) + be32(0));
    rfb.write(
        QByteArray(1, '\3') + QByteArray(1, '\0') + be16(0) + be16(0) + be16(240) + be16(320));
    const QByteArray header = rfb.read(4);
    QCOMPARE(header.size(), 4);
    QCOMPARE(int(header[0]), 0); // FramebufferUpdate
    const int rects = qFromBigEndian<quint16>(header.constData() + 2);
    QVERIFY(rects > 0);
    qint64 area = 0;
    std::set<QByteArray> pixels;
    for (int i = 0; i < rects; ++i) {
        const QByteArray rect = rfb.read(12);
        QCOMPARE(rect.size(), 12);
        QCOMPARE(qFromBigEndian<qint32>(rect.constData() + 8), 0); // raw
        const int w = qFromBigEndian<quint16>(rect.constData() + 4);
        const int h = qFromBigEndian<quint16>(rect.constData() + 6);
        const QByteArray data = rfb.read(qint64(w) * h * bytesPerPixel);
        QCOMPARE(data.size(), w * h * bytesPerPixel);
        area += qint64(w) * h;
        for (int p = 0; p < data.size() && pixels.size() < 16; p += bytesPerPixel * 97)
            pixels.insert(data.mid(p, bytesPerPixel));
    }
    QVERIFY(area > 0);
    QVERIFY2(pixels.size() > 3, "the first update is a flat fill, not the desktop");

    // A digit typed in the client opens the dialer on the desktop: the screen changes.
    const QImage before = m_phone->screenshot();
    QCOMPARE(before.size(), QSize(240, 320));
    for (const bool down : { true, false })
        rfb.write(QByteArray(1, '\4') + QByteArray(1, down ? '\1' : '\0') + be16(0) + be32('5'));
    QTRY_VERIFY_WITH_TIMEOUT(m_phone->screenshot() != before, 10000);
}

SORBENIX_TEST_GUILESS_MAIN(TestE2eVnc)
#include "tst_e2e_vnc.moc"
