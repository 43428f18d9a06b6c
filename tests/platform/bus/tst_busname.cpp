/*
 * Checks how QCop channel names are turned into D-Bus bus names and match rules, and how bus names
 * are turned back into channels. Most tests run over rows of channel and expected text; the last
 * encodes each channel and decodes the result, so it depends on both directions agreeing.
 */
#include "busname.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QTest>

class TestBusName : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest runs a slot ending in _data first, then its namesake once per row. QFETCH finds
    // columns by name and type, so both must match those added there.
    void busName_data();
    void busName();
    void longNamesHashTheChannel();
    void matchRule_data();
    void matchRule();
    void channelOfBusName_data();
    void channelOfBusName();
};

void TestBusName::busName_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hardkey") << "/hardkey/bc"
                             << "ezx.QCop.c_2fhardkey_2fbc";
    QTest::newRow("application") << "EZX/Application/Sorbenix"
                                 << "ezx.QCop.cEZX_2fApplication_2fSorbenix";
    QTest::newRow("dot") << "."
                         << "ezx.QCop.c_2e";
    // The underscore starts an escape, so a literal one has to be escaped too; otherwise channel
    // "_2f" and channel "/" would share a name.
    QTest::newRow("underscore") << "_"
                                << "ezx.QCop.c_5f";
    QTest::newRow("space") << "a b"
                           << "ezx.QCop.ca_20b";
    QTest::newRow("non-ASCII as UTF-8 bytes")
        << QString::fromUtf8("\xc3\xb1") << "ezx.QCop.c_c3_b1";
    QTest::newRow("digits stay") << "UNS/Server2"
                                 << "ezx.QCop.cUNS_2fServer2";
    QTest::newRow("empty") << ""
                           << "ezx.QCop.c";
    // 10 + 245 = 255 characters: the longest name that is still spelled out.
    QTest::newRow("255 characters")
        << QString(245, QLatin1Char('x')) << "ezx.QCop.c" + QString(245, QLatin1Char('x'));
}

void TestBusName::busName()
{
    QFETCH(QString, channel);
    QFETCH(QString, expected);
    QCOMPARE(Ezx::qcopBusName(channel), expected);
}

void TestBusName::longNamesHashTheChannel()
{
    // The letter after "ezx.QCop." tells the forms apart: c for a spelled-out channel, h for a
    // hash. The hash covers the channel's UTF-8 bytes, not their escaped form.
    const auto hashed = [](const QString &channel) {
        return "ezx.QCop.h"
            + QString::fromLatin1(
                QCryptographicHash::hash(channel.toUtf8(), QCryptographicHash::Sha1).toHex());
    };
    // 10 + 246 = 256 characters, one past the limit.
    const QString justTooLong(246, QLatin1Char('x'));
    QCOMPARE(Ezx::qcopBusName(justTooLong), hashed(justTooLong));
    // Short in characters, long once every byte is escaped (86 * 3 > 245).
    const QString escapes(86, QLatin1Char('/'));
    QCOMPARE(Ezx::qcopBusName(escapes), hashed(escapes));
    const QString huge = QString(100000, QChar(0x00f1));
    QCOMPARE(Ezx::qcopBusName(huge), hashed(huge));
    // SHA-1 gives 40 hex digits, so 10 + 40 = 50 whatever the channel's length.
    QCOMPARE(hashed(justTooLong).size(), 50);
}

void TestBusName::matchRule_data()
{
    const QString head = "type='signal',path='/ezx/QCop',interface='ezx.QCop',member='Message'";
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/hardkey/bc" << head + ",arg0='/hardkey/bc'";
    QTest::newRow("empty") << "" << head + ",arg0=''";
    QTest::newRow("comma and backslash are literal in quotes")
        << "a,b\\c" << head + ",arg0='a,b\\c'";
    // An apostrophe closes the quotes, stands escaped outside them and opens them again: it's
    // becomes 'it'\''s'.
    QTest::newRow("apostrophe") << "it's" << head + ",arg0='it'\\''s'";
    QTest::newRow("only apostrophes") << "''" << head + ",arg0=''\\'''\\'''";
}

void TestBusName::matchRule()
{
    QFETCH(QString, channel);
    QFETCH(QString, expected);
    QCOMPARE(Ezx::qcopMatchRule(channel), expected);
}

void TestBusName::channelOfBusName_data()
{
    QTest::addColumn<QString>("channel");
    QTest::newRow("hardkey") << "/hardkey/bc";
    QTest::newRow("application") << "EZX/Application/Sorbenix";
    QTest::newRow("quote and space") << "a 'b'";
    QTest::newRow("non-ASCII") << "EZX/Platform/Zürich";
    QTest::newRow("empty") << "";
}

void TestBusName::channelOfBusName()
{
    QFETCH(QString, channel);
    const QString decoded = Ezx::channelOfBusName(Ezx::qcopBusName(channel));
    // QString compares null and empty as equal, so only this check tells the empty channel from a
    // failed decoding.
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded, channel);

    // Names that are not (or no longer) a channel's.
    QVERIFY(Ezx::channelOfBusName(QStringLiteral(":1.42")).isNull());
    // 310 characters spelled out, so the name is a hash, which can't be turned back.
    QVERIFY(Ezx::channelOfBusName(Ezx::qcopBusName(QString(300, QLatin1Char('x')))).isNull());
    // An escape cut short after one digit; the next has two characters that aren't hex digits.
    QVERIFY(Ezx::channelOfBusName(QStringLiteral("ezx.QCop.c_2")).isNull());
    QVERIFY(Ezx::channelOfBusName(QStringLiteral("ezx.QCop.c_zz")).isNull());
}

SORBENIX_TEST_APPLESS_MAIN(TestBusName)
#include "tst_busname.moc"
