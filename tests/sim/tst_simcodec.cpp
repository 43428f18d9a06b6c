// The simulator's free functions: typed arguments, message lines, queue records.

#include "argcodec.h"
#include "messagetext.h"
#include "queuefile.h"
#include "testmain.h"

#include <QTest>

// Pins down the text and byte formats of the simulator in both directions: typed arguments such as
// int:4149 become big-endian bytes, the bytes of a message become text again, and a stored queue
// is split into records. Tests with a _data slot are table-driven: QTest calls that slot first,
// then runs the test once for each row, whose values QFETCH reads by column name. The tests share
// no state and touch no files, so a row or a test can be added or moved on its own.
class TestSimCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodesTypedArguments_data();
    void encodesTypedArguments();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void describesData_data();
    void describesData();
    void messageLinesStayOneLine();
    void parsesQueueRecords();
};

void TestSimCodec::encodesTypedArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("hex");
    // 4149 is 0x1035, so this row and the next give the same four bytes, most significant first.
    QTest::newRow("int decimal") << QStringList { "int:4149" } << QByteArray("00001035");
    QTest::newRow("int hex") << QStringList { "int:0x1035" } << QByteArray("00001035");
    QTest::newRow("int negative") << QStringList { "int:-1" } << QByteArray("ffffffff");
    // Hex is taken as a bit pattern of up to 32 bits, so 0xffffffff gives the bytes of -1. Decimal
    // stops at 2147483647, as refusesBadArguments_data() shows.
    QTest::newRow("int hex high bit") << QStringList { "int:0xffffffff" } << QByteArray("ffffffff");
    // The length in front counts bytes of UTF-16, not characters: two characters make 4, followed
    // by 0068 and 00e9.
    QTest::newRow("str") << QStringList { "str:hé" } << QByteArray("00000004006800e9");
    QTest::newRow("str empty") << QStringList { "str:" } << QByteArray("00000000");
    QTest::newRow("str keeps colons")
        << QStringList { "str:a:b" } << QByteArray("000000060061003a0062");
    // A cstr counts its closing NUL: ab has length 3, and the empty one below still has length 1.
    QTest::newRow("cstr") << QStringList { "cstr:ab" } << QByteArray("00000003616200");
    QTest::newRow("cstr empty") << QStringList { "cstr:" } << QByteArray("0000000100");
    // A uuid becomes its 16 bytes and hex the bytes it spells, both without a length in front.
    QTest::newRow("uuid") << QStringList { "uuid:{6aff7618-c940-48d9-ad3b-3106d9a884c2}" }
                          << QByteArray("6aff7618c94048d9ad3b3106d9a884c2");
    QTest::newRow("hex") << QStringList { "hex:00fF10" } << QByteArray("00ff10");
    QTest::newRow("hex empty") << QStringList { "hex:" } << QByteArray("");
    QTest::newRow("one after another")
        << QStringList { "int:0x1035", "int:1" } << QByteArray("0000103500000001");
    QTest::newRow("nothing") << QStringList {} << QByteArray("");
}

void TestSimCodec::encodesTypedArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, hex);
    QString error;
    const std::optional<QByteArray> data = Sim::encodeArgs(args, &error);
    // Comes before the dereference below: on failure QVERIFY2 leaves the test and prints the
    // reason encodeArgs() gave.
    QVERIFY2(data, qPrintable(error));
    QCOMPARE(data->toHex(), hex);
}

void TestSimCodec::refusesBadArguments_data()
{
    QTest::addColumn<QString>("arg");
    QTest::newRow("no type") << "1234";
    QTest::newRow("unknown type") << "long:1";
    QTest::newRow("int text") << "int:abc";
    QTest::newRow("int empty") << "int:";
    // One more than the largest signed 32-bit value; the hex row below needs a 33rd bit.
    QTest::newRow("int too big") << "int:2147483648";
    QTest::newRow("int hex too big") << "int:0x100000000";
    QTest::newRow("int trailing junk") << "int:12x";
    QTest::newRow("int bare 0x") << "int:0x";
    QTest::newRow("uuid without braces") << "uuid:6aff7618-c940-48d9-ad3b-3106d9a884c2";
    QTest::newRow("uuid short") << "uuid:{6aff7618-c940}";
    QTest::newRow("hex odd") << "hex:abc";
    QTest::newRow("hex not hex") << "hex:zz";
}

void TestSimCodec::refusesBadArguments()
{
    QFETCH(QString, arg);
    QString error;
    // A good argument stands in front, so one bad argument must refuse the whole list, and the
    // error must quote the bad one.
    QVERIFY(!Sim::encodeArgs({ QStringLiteral("int:1"), arg }, &error));
    QVERIFY2(error.contains(arg), qPrintable(error));
}

void TestSimCodec::describesData_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    const QByteArray key = QByteArray::fromHex("0000103500000001");
    QTest::newRow("two ints") << QByteArray("keyMsg(int,int)") << key << "int:4149 int:1";
    // The first int would fit in these 4 bytes, but data that ends inside the signature is shown
    // whole as hex, not half decoded.
    QTest::newRow("short data is hex")
        << QByteArray("keyMsg(int,int)") << QByteArray::fromHex("00001035") << "hex:00001035";
    QTest::newRow("no data for two ints") << QByteArray("keyMsg(int,int)") << QByteArray() << "";
    QTest::newRow("bytes beyond the signature")
        << QByteArray("keyMsg(int,int)") << key + QByteArray::fromHex("ff")
        << "int:4149 int:1 hex:ff";
    // The ... ends the typed part: 4 bytes are read as 4149, and the other five stay hex although
    // they begin with what could be an int.
    QTest::newRow("rest after ...") << QByteArray("addItem(int,...)")
                                    << key + QByteArray::fromHex("0a") << "int:4149 hex:000000010a";
    // Six bytes are three characters: a, a quote and b. The quote is escaped so that the end of
    // the string stays clear.
    QTest::newRow("string") << QByteArray("killall(QString)")
                            << QByteArray::fromHex("00000006006100220062") << "str:\"a\\\"b\"";
    // Announces 2147483647 bytes where 2 follow, so the length must be held against what is left
    // before it is used.
    QTest::newRow("string length past the end")
        << QByteArray("killall(QString)") << QByteArray::fromHex("7fffffff0061")
        << "hex:7fffffff0061";
    QTest::newRow("qcstring") << QByteArray("f(QCString)") << QByteArray::fromHex("00000003616200")
                              << "cstr:\"ab\"";
    // The name has no parameter list, yet its 16 bytes are read as a uuid. UPDATE_MUSIC below has
    // no list either and stays hex.
    QTest::newRow("launchApp carries a uuid")
        << QByteArray("launchApp") << QByteArray::fromHex("6aff7618c94048d9ad3b3106d9a884c2")
        << "uuid:{6aff7618-c940-48d9-ad3b-3106d9a884c2}";
    QTest::newRow("unnamed data is hex")
        << QByteArray("UPDATE_MUSIC") << QByteArray::fromHex("0102") << "hex:0102";
    QTest::newRow("no parameters") << QByteArray("raise()") << QByteArray() << "";
    QTest::newRow("unknown type") << QByteArray("f(QPoint)") << QByteArray::fromHex("01")
                                  << "hex:01";
}

void TestSimCodec::describesData()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QCOMPARE(Sim::describeData(message, data), text);
}

void TestSimCodec::messageLinesStayOneLine()
{
    QCOMPARE(Sim::formatMessage(QStringLiteral("/hardkey/bc"), "keyMsg(int,int)",
                 QByteArray::fromHex("0000103500000001")),
        QStringLiteral("/hardkey/bc keyMsg(int,int) int:4149 int:1"));
    // Line breaks in the channel and the message name come out as \x0a and \x0d; the b after \x0a
    // is the channel's own letter. A newline inside the decoded string is written \n.
    QCOMPARE(Sim::formatMessage(
                 QStringLiteral("a\nb"), "m\r(QString)", QByteArray::fromHex("00000002000a")),
        QStringLiteral("a\\x0ab m\\x0d(QString) str:\"\\n\""));
}

void TestSimCodec::parsesQueueRecords()
{
    // A record is three fields, each behind a 4-byte length. Channel and message count a closing
    // NUL that the parsed values no longer have; the data is raw bytes.
    const QByteArray one = QByteArray::fromHex("0000000478797a00" // "xyz"
                                               "000000026d00" // "m"
                                               "00000002abcd");
    const QByteArray two = QByteArray::fromHex("00000000" // null channel
                                               "000000026e00" // "n"
                                               "00000000");
    // Starts as false, so the check below passes only if parseQueue() sets it.
    bool intact = false;
    QList<Sim::QueuedMessage> messages = Sim::parseQueue(one + two, &intact);
    QVERIFY(intact);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].channel, QByteArray("xyz"));
    QCOMPARE(messages[0].message, QByteArray("m"));
    QCOMPARE(messages[0].data, QByteArray::fromHex("abcd"));
    QVERIFY(messages[1].channel.isEmpty());
    QCOMPARE(messages[1].message, QByteArray("n"));
    QVERIFY(messages[1].data.isEmpty());

    // A record cut anywhere ends the list after the whole ones.
    for (qsizetype cut = 1; cut < two.size(); ++cut) {
        // The second record has 14 bytes, so the cuts run from 1 to 13. Those at 4 and 10 fall
        // exactly between two fields and must count as damage too. A cut at 0 is left out, as the
        // file would then end properly after the first record.
        messages = Sim::parseQueue(one + two.left(cut), &intact);
        QVERIFY(!intact);
        QCOMPARE(messages.size(), 1);
    }
    // A data length far beyond the file.
    messages = Sim::parseQueue(QByteArray::fromHex("000000027800000000026d007fffffff"), &intact);
    // Channel and message are whole here, but no bytes follow the length 0x7fffffff, so not even a
    // partial record is returned.
    QVERIFY(!intact);
    QVERIFY(messages.isEmpty());
}

// The moc output of a Q_OBJECT class declared in a .cpp has to be included there, after the class.
SORBENIX_TEST_GUILESS_MAIN(TestSimCodec)
#include "tst_simcodec.moc"
