/*
 * Checks the Qt2 stream helpers against fixed hex bytes, in both directions where a writer exists.
 * Expected wire bytes are spelled out by hand, so a writer and a reader that are wrong in the same
 * way still fail. Reading is sequential: the tests put several values in one stream, and a reader
 * that takes too few or too many bytes shows up in the next value. The bad-input tests rely on the
 * stream's status, which stays at its first error until reset, so later reads on that stream must
 * give empty values as well.
 */
#include "qt2codec.h"
#include "testmain.h"

#include <QTest>

#include <functional>

namespace {

// The stream writes through to the array without a buffer of its own, so the bytes are complete
// before the stream is destroyed.
QByteArray encoded(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

} // namespace

class TestQt2Codec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cStringBytes_data();
    void cStringBytes();
    void cStringEndsAtFirstNul();
    void uuidBytes();
    void intAndStringBytes();
    void badInput_data();
    void badInput();
    void missingValuesAfterTheEnd();
};

void TestQt2Codec::cStringBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("wire");
    // Null is a bare zero length, while the empty text below has length 1 because its NUL is
    // counted.
    QTest::newRow("null") << QByteArray() << QByteArray::fromHex("00000000");
    QTest::newRow("empty") << QByteArray("") << QByteArray::fromHex("0000000100");
    // Nine letters and the NUL make ten bytes, hence the length 0x0a.
    QTest::newRow("launchApp") << QByteArray("launchApp")
                               << QByteArray::fromHex("0000000a6c61756e636841707000");
}

void TestQt2Codec::cStringBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, wire);
    QCOMPARE(encoded([&](QDataStream &out) { Qt2::writeCString(out, text); }), wire);

    QDataStream in(wire);
    const QByteArray back = Qt2::readCString(in);
    QCOMPARE(back, text);
    // QCOMPARE takes a null and an empty byte array as equal, so nullness needs its own check.
    QCOMPARE(back.isNull(), text.isNull());
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
}

void TestQt2Codec::cStringEndsAtFirstNul()
{
    // A peer's length counts every byte it wrote; the text is what comes before the NUL, and
    // the stream goes on after the whole length.
    QDataStream in(QByteArray::fromHex("00000006616200636400") + QByteArray::fromHex("0000002a"));
    QCOMPARE(Qt2::readCString(in), QByteArray("ab"));
    // 0x2a is 42, which comes out only if the reader skipped "cd" and the last NUL too.
    QCOMPARE(Qt2::readInt(in), 42);
}

void TestQt2Codec::uuidBytes()
{
    const QUuid uuid(QStringLiteral("{01020304-0506-0708-090a-0b0c0d0e0f10}"));
    // The sixteen bytes follow the order of the printed UUID, with no length in front.
    const QByteArray wire = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10");
    QCOMPARE(encoded([&](QDataStream &out) { Qt2::writeUuid(out, uuid); }), wire);
    QDataStream in(wire);
    QCOMPARE(Qt2::readUuid(in), uuid);
    QCOMPARE(in.status(), QDataStream::Ok);
}

void TestQt2Codec::intAndStringBytes()
{
    // String lengths count bytes, not characters: 4 stands for the two big-endian UTF-16 units
    // 0061 and 00f1. A length of ffffffff is the null string and 0 the empty one.
    QDataStream in(QByteArray::fromHex("00001035ffffffff") + QByteArray::fromHex("00000004006100f1")
        + QByteArray::fromHex("ffffffff00000000"));
    QCOMPARE(Qt2::readInt(in), 0x1035);
    QCOMPARE(Qt2::readInt(in), -1);
    QCOMPARE(Qt2::readString(in), QString::fromUtf8("a\xc3\xb1"));
    const QString null = Qt2::readString(in);
    QVERIFY(null.isNull());
    const QString empty = Qt2::readString(in);
    QVERIFY(empty.isEmpty() && !empty.isNull());
    QCOMPARE(in.status(), QDataStream::Ok);

    // What Qt writes for a string is what the reader takes.
    const QString text = QString::fromUtf8("Men\xc3\xba \xe2\x82\xac");
    const QByteArray qtBytes = encoded([&](QDataStream &out) { out << text; });
    QDataStream back(qtBytes);
    QCOMPARE(Qt2::readString(back), text);
}

void TestQt2Codec::badInput_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cstring: nothing") << "cstring" << QByteArray();
    QTest::newRow("cstring: half a length") << "cstring" << QByteArray::fromHex("0000");
    QTest::newRow("cstring: shorter than its length")
        << "cstring" << QByteArray::fromHex("0000000a6c61756e");
    // The length is nearly 4 GB with four bytes behind it, and would be -2 as a signed int.
    QTest::newRow("cstring: huge length") << "cstring" << QByteArray::fromHex("fffffffe41424300");
    QTest::newRow("cstring: length without its NUL")
        << "cstring" << QByteArray::fromHex("00000004616263");
    QTest::newRow("uuid: 15 bytes")
        << "uuid" << QByteArray::fromHex("0102030405060708090a0b0c0d0e0f");
    QTest::newRow("uuid: nothing") << "uuid" << QByteArray();
    QTest::newRow("int: 3 bytes") << "int" << QByteArray::fromHex("000010");
    // This length is even, so it gets past a check for odd lengths and has to fail for want of
    // data.
    QTest::newRow("string: huge length") << "string" << QByteArray::fromHex("7ffffffe00410042");
    QTest::newRow("string: shorter than its length")
        << "string" << QByteArray::fromHex("0000000800410042");
    // All three bytes are present, but they cannot make whole 16-bit units.
    QTest::newRow("string: odd length") << "string" << QByteArray::fromHex("00000003004100");
}

// Every bad input reads as the empty value, flags the stream and leaves nothing half-read.
void TestQt2Codec::badInput()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, bytes);
    // A copy with no spare bytes behind it, so a read past the end shows under the sanitizer.
    const QByteArray exact(bytes.constData(), bytes.size());
    QDataStream in(exact);
    if (reader == "cstring") {
        QVERIFY(Qt2::readCString(in).isEmpty());
    } else if (reader == "uuid") {
        QVERIFY(Qt2::readUuid(in).isNull());
    } else if (reader == "int") {
        QCOMPARE(Qt2::readInt(in), 0);
    } else {
        QVERIFY(Qt2::readString(in).isEmpty());
    }
    QVERIFY(in.status() != QDataStream::Ok);
    // Whatever follows reads as missing too.
    QCOMPARE(Qt2::readInt(in), 0);
    // After an error the C string is null, not merely empty.
    QVERIFY(Qt2::readCString(in).isNull());
}

void TestQt2Codec::missingValuesAfterTheEnd()
{
    // "launchApp" with its UUID cut off after the message name.
    const QByteArray cut = encoded([](QDataStream &out) {
        Qt2::writeCString(out, "/AM/Launcher");
        Qt2::writeCString(out, "launchApp");
    });
    QDataStream in(cut);
    QCOMPARE(Qt2::readCString(in), QByteArray("/AM/Launcher"));
    QCOMPARE(Qt2::readCString(in), QByteArray("launchApp"));
    // The stream ends exactly after the second string, so this is the first read to fail.
    QVERIFY(Qt2::readUuid(in).isNull());
    QCOMPARE(Qt2::readInt(in), 0);
    QVERIFY(Qt2::readString(in).isEmpty());
}

SORBENIX_TEST_APPLESS_MAIN(TestQt2Codec)
#include "tst_qt2codec.moc"
