// The session file: what record writes reads back the same, data is written in send's notation
// only where it reads back to the same bytes, and a bad file is read up to its first bad line.

#include "profile.h"
#include "sessionfile.h"
#include "testmain.h"

#include <QDataStream>
#include <QIODevice>
#include <QTest>

using Sim::Session;
using Sim::SessionLine;
using Sim::Side;
using Kind = SessionLine::Kind;

namespace {

// Leaves kind at the value a new SessionLine has. The reader has to give a message line the same
// kind for the two to compare equal.
SessionLine message(qint64 ms, Side side, const QString &channel, const QByteArray &msg,
    const QByteArray &data = QByteArray())
{
    SessionLine line;
    line.ms = ms;
    line.side = side;
    line.channel = channel;
    line.message = msg;
    line.data = data;
    return line;
}

// Theme, language and skin have a value but no key, so they pass an empty one. side is left alone,
// and a line the idle screen wrote needs it set afterwards.
SessionLine setting(Kind kind, const QString &key, const QString &value, qint64 ms = 0)
{
    SessionLine line;
    line.kind = kind;
    line.key = key;
    line.value = value;
    line.ms = ms;
    return line;
}

// A null content means that the file is absent, which is not the same as an empty file: that one
// has present set and no data.
SessionLine file(const QString &path, const QByteArray *content, qint64 ms = 0)
{
    SessionLine line = setting(Kind::File, path, QString(), ms);
    line.present = content != nullptr;
    line.data = content ? *content : QByteArray();
    return line;
}

// For the lines that carry nothing but a channel's name, such as Listen in the header and Unlisten
// among the timed lines.
SessionLine channel(Kind kind, const QString &name, qint64 ms = 0)
{
    SessionLine line;
    line.kind = kind;
    line.channel = name;
    line.ms = ms;
    return line;
}

// The bytes QDataStream writes for a QString: the length in bytes as a 32-bit big-endian number,
// then the text as UTF-16. "a" gives 00000002 0061, and a null string would give ffffffff with
// nothing after it.
QByteArray stringData(const QString &text)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << text;
    return data;
}

// Builds the whole file: the header lines, one line for each body item, and a line end after the
// last one, so that the file does not look cut off.
QByteArray text(const Session &session)
{
    QStringList lines = Sim::formatHeader(session);
    for (const SessionLine &line : session.body)
        lines << Sim::formatBodyLine(line);
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// A short good session, as record writes it.
const char Good[]
    = "ezxphone-session 1\n"
      "version 0.1\n"
      "app Sorbenix\n"
      "clock frozen 2026-04-03 09:30:00\n"
      "state Slider 0\n"
      "0.400 in EZX/Platform/Sorbenix key(int,int,int) int:4116 int:1 int:0\n"
      "0.401 in EZX/Platform/Sorbenix key(int,int,int) int:4116 int:0 int:0\n"
      "0.830 out /AM/Launcher launchApp uuid:{af7e4016-5df9-4e25-832a-5519ef607553}\n";

// The same as a format-2 recording writes it: how the idle screen started, and the profile.
const char GoodWithProfile[]
    = "ezxphone-session 2\n"
      "version 0.1\n"
      "app Sorbenix\n"
      "start reset\n"
      "clock frozen 2026-04-03 09:30:00\n"
      "profile \"[Profile]\"\n"
      "profile \"Format = 1\"\n"
      "profile \"[ezx_sorbenix.cfg AM]\"\n"
      "profile \"Walltype = Default\"\n"
      "profile \"[End]\"\n"
      "0.400 in EZX/Platform/Sorbenix key(int,int,int) int:4116 int:1 int:0\n";

} // namespace

class TestSessionFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackWhatItWrites();
    void dataInSendNotation_data();
    void dataInSendNotation();
    // The rows and the test share one idea: the reader stops at the first bad line but keeps the
    // body lines it read before it.
    void readsUpToTheFirstBadLine_data();
    void readsUpToTheFirstBadLine();
    void acceptsWhatAnEditorLeaves();
    void carriesHowItStartedAndTheProfile();
};

void TestSessionFile::readsBackWhatItWrites()
{
    // Quotes, spaces and a line end in one content. Unless they are escaped, the line would break
    // in two or end too early.
    const QByteArray rbcurrent = "/MMC/Music/a \"b\".mp3\n";
    // ff and fe do not occur in UTF-8, so this content cannot be written as text and has to take
    // another form to come back unchanged.
    const QByteArray notText = QByteArray::fromHex("ff00fe");
    Session session;
    session.version = QStringLiteral("0.1");
    session.app = QStringLiteral("Sorbenix");
    // The mix is deliberate: a path with a space, a state without a value, a file that is absent
    // and one with content. These are the places where a field could get lost or split.
    session.header
        = { setting(Kind::Clock, QStringLiteral("running"), QStringLiteral("2026-04-03 09:30:00")),
              setting(Kind::Theme, QString(), QStringLiteral("/usr/language/theme/Deep Sky")),
              setting(Kind::Language, QString(), QStringLiteral("en-us")),
              setting(Kind::Skin, QString(), QStringLiteral("01")),
              setting(Kind::State, QStringLiteral("BpVersion"), QString()),
              setting(Kind::State, QStringLiteral("Imei"), QStringLiteral("35 48")),
              file(QStringLiteral("/tmp/BT.on"), nullptr),
              file(QStringLiteral("/tmp/rbcurrent"), &rbcurrent),
              channel(Kind::Listen, QStringLiteral("EZX/Application/rockboxui.portrait")) };
    SessionLine wrote
        = setting(Kind::State, QStringLiteral("KeypadLock"), QStringLiteral("1"), 2000);
    // setting does not fill in the side. Out marks this as a state the idle screen wrote itself,
    // as opposed to one that was set from outside.
    wrote.side = Side::Out;
    // The times may repeat, as 5 and 1000 do, but must not go down, because the reader refuses a
    // line that goes back in time. The last one, 123456789 ms, tests a long recording.
    session.body = {
        message(0, Side::In, QStringLiteral("/hardkey/bc"), "keyMsg(int,int)",
            QByteArray::fromHex("0000103500000001")),
        message(5, Side::In, QStringLiteral("a channel with spaces"), "f(QString)",
            stringData(QStringLiteral("quote \" backslash \\ line\nend tab\t"))),
        message(5, Side::Serve, QStringLiteral("EZX/Application/x"), "quit()"),
        // Data the signature does not describe, or describes wrongly, goes as hex.
        message(1000, Side::Out, QStringLiteral("UNS/Server"), "removeItem(int,int)",
            QByteArray::fromHex("00000000")),
        message(1000, Side::Out, QStringLiteral("EZX/Platform/Server"), "f(QString)",
            QByteArray::fromHex("ffffffff")),
        message(1500, Side::In, QStringLiteral("EZX/Application/Sorbenix"), "UPDATE_MUSIC"),
        wrote,
        setting(Kind::Clock, QStringLiteral("frozen"), QStringLiteral("2026-04-03 10:00:00"), 2500),
        file(QStringLiteral("/tmp/rbcurrent"), &notText, 2600),
        channel(Kind::Unlisten, QStringLiteral("EZX/Application/rockboxui.portrait"), 123456789),
    };

    const QByteArray written = text(session);
    Sim::SessionError error;
    const Session read = Sim::readSession(written, &error);
    QVERIFY2(error.line == 0,
        qPrintable(QStringLiteral("line %1: %2").arg(error.line).arg(error.reason)));
    QCOMPARE(read.version, session.version);
    QCOMPARE(read.app, session.app);
    QCOMPARE(read.header.size(), session.header.size());
    // The format, version and app lines come before the header items, so item i is at index i + 3
    // of the split text. The written line is shown when the comparison fails.
    for (qsizetype i = 0; i < session.header.size(); ++i)
        QVERIFY2(read.header.at(i) == session.header.at(i), written.split('\n').at(i + 3));
    QCOMPARE(read.body.size(), session.body.size());
    const qsizetype firstBodyLine = 3 + session.header.size();
    for (qsizetype i = 0; i < session.body.size(); ++i) {
        QVERIFY2(read.body.at(i) == session.body.at(i), written.split('\n').at(firstBodyLine + i));
        // Line numbers count from 1, hence the extra 1: the tenth and last body item has 12 + 9 +
        // 1 = 22. The number gets a check of its own because the lines built by hand have none.
        QCOMPARE(read.body.at(i).number, int(firstBodyLine + i + 1));
    }
    // One line per item, whatever the text in it.
    QCOMPARE(written.count('\n'), firstBodyLine + session.body.size());
}

void TestSessionFile::dataInSendNotation_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    // Two big-endian 32-bit numbers: hex 1035 is 4149, and the second is 1. The signature tells
    // how the eight bytes are divided.
    QTest::newRow("ints") << QByteArray("keyMsg(int,int)")
                          << QByteArray::fromHex("0000103500000001") << "int:4149 int:1";
    // The quotes inside the text get a backslash, or the first of them would end the value when it
    // is read back.
    QTest::newRow("text with a quote")
        << QByteArray("killall(QString)") << stringData(QStringLiteral("a \"b\""))
        << "str:\"a \\\"b\\\"\"";
    // launchApp has no signature in brackets to go by, yet its 16 bytes are written as a uuid.
    QTest::newRow("uuid") << QByteArray("launchApp")
                          << QByteArray::fromHex("6aff7618c94048d9ad3b3106d9a884c2")
                          << "uuid:{6aff7618-c940-48d9-ad3b-3106d9a884c2}";
    QTest::newRow("no data") << QByteArray("raise()") << QByteArray() << "";
    // The null QString decodes as "" but "str:" writes the empty one: not the same bytes.
    QTest::newRow("null text is hex")
        << QByteArray("killall(QString)") << QByteArray::fromHex("ffffffff") << "hex:ffffffff";
    // Two bytes of text, d800, half of a surrogate pair. UTF-8 has no form for it, so a str: value
    // could not give the same bytes back, and hex is used.
    QTest::newRow("a lone surrogate is hex")
        << QByteArray("killall(QString)") << QByteArray::fromHex("00000002d800")
        << "hex:00000002d800";
}

void TestSessionFile::dataInSendNotation()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QCOMPARE(Sim::dataText(message, data), text);
}

void TestSessionFile::readsUpToTheFirstBadLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("bodyRead"); // body lines read before the bad one

    const QByteArray good(Good);
    QTest::newRow("empty") << QByteArray() << 1 << "empty" << 0;
    QTest::newRow("not a session")
        << QByteArray("[PHONE]\nSlider = 0\n") << 1 << "not a session" << 0;
    // The version after the two that are read, 1 and 2. The first line is refused, so nothing
    // after it is read.
    QTest::newRow("newer format") << QByteArray(good).replace("session 1", "session 3") << 1
                                  << "format 3" << 0;
    const QByteArray withProfile(GoodWithProfile);
    // The bad key is on the fourth line of the profile, but the error has to name the line of the
    // session file, which is 9.
    QTest::newRow("a profile line the profile refuses")
        << QByteArray(withProfile).replace("Walltype = Default", "Walltpye = Default") << 9
        << "the profile: [ezx_sorbenix.cfg AM] holds no key Walltpye" << 0;
    // Without the [End] line, the last profile line is number 9, and that is where the missing end
    // is reported.
    QTest::newRow("a profile cut short")
        << QByteArray(withProfile).replace("profile \"[End]\"\n", "") << 9
        << "ends before its [End]" << 0;
    QTest::newRow("an unknown start")
        << QByteArray(withProfile).replace("start reset", "start cold") << 4 << "reset or restarted"
        << 0;
    QTest::newRow("cut inside the last line")
        << good.left(good.size() - 20) << 8 << "cut short" << 2;
    QTest::newRow("cut inside the header") << good.left(40) << 3 << "cut short" << 0;
    // A missing line has no number of its own. It is noticed when the header ends, at the first
    // timed line, which has moved up from 6 to 5.
    QTest::newRow("header without its clock")
        << QByteArray(good).replace("clock frozen 2026-04-03 09:30:00\n", "") << 5 << "'clock'"
        << 0;
    QTest::newRow("time going back")
        << QByteArray(good).replace("0.401 in", "0.300 in") << 7 << "out of order" << 1;
    // A state without a time belongs in the header. Once a timed line has been read, the header is
    // over.
    QTest::newRow("header line among the timed ones")
        << QByteArray(good).replace("0.830 out", "state Slider 1\n0.830 out") << 8 << "out of order"
        << 2;
    QTest::newRow("second version")
        << QByteArray(good).replace("app ", "version 0.2\napp ") << 3 << "second 'version'" << 0;
    QTest::newRow("bad data") << QByteArray(good).replace("int:4116 int:0", "int:4116 int:zero")
                              << 7 << "int:zero" << 1;
    QTest::newRow("unknown side") << QByteArray(good).replace("0.830 out", "0.830 idle") << 8
                                  << "'idle'" << 2;
    QTest::newRow("time with a comma")
        << QByteArray(good).replace("0.830 out", "0,830 out") << 8 << "not a time" << 2;
    // The quote runs to the end of the line and takes the uuid with it. The line is refused there
    // and the quote does not go on into the next one.
    QTest::newRow("unclosed quote")
        << QByteArray(good).replace("launchApp uuid", "launchApp str:\"open uuid") << 8
        << "not closed" << 2;
    QTest::newRow("unknown escape")
        << QByteArray(good).replace("launchApp uuid", "launchApp str:\"\\q\" uuid") << 8 << "escape"
        << 2;
    QTest::newRow("message without a name")
        << QByteArray(good).replace("launchApp uuid:{af7e4016-5df9-4e25-832a-5519ef607553}", "\"\"")
        << 8 << "MESSAGE is empty" << 2;
    // The frozen or running clock has a line of its own. A state line for the same key could
    // contradict it.
    QTest::newRow("clock keys are the clock line's") << QByteArray(good).replace("state Slider 0",
        "state ClockMode frozen") << 5 << "ClockMode" << 0;
    // The line is well formed and the three messages before it are read. It is the path that is
    // refused, while /tmp/rbcurrent is accepted in readsBackWhatItWrites.
    QTest::newRow("a file no session carries")
        << QByteArray(good).append("0.900 file /etc/passwd text:\"x\"\n") << 9 << "/etc/passwd"
        << 3;
    QTest::newRow("listening is nothing the idle screen wrote")
        << QByteArray(good).append("0.900 wrote listen EZX/Application/x\n") << 9 << "wrote" << 3;
    QTest::newRow("bad clock time")
        << QByteArray(good).replace("09:30:00", "25:30:00") << 4 << "not a time" << 0;
    QTest::newRow("not UTF-8") << QByteArray(good).append("0.900 in a \xff\xfe b\n") << 9 << "UTF-8"
                               << 3;
}

void TestSessionFile::readsUpToTheFirstBadLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QFETCH(int, bodyRead);
    Sim::SessionError error;
    const Session session = Sim::readSession(bytes, &error);
    QCOMPARE(error.line, line);
    QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
    // Shows that an error does not throw away the good part: the lines before the bad one are
    // still there, and none after it.
    QCOMPARE(session.body.size(), bodyRead);
}

void TestSessionFile::carriesHowItStartedAndTheProfile()
{
    Sim::SessionError error;
    const Session read = Sim::readSession(QByteArray(GoodWithProfile), &error);
    QCOMPARE(error.line, 0);
    QCOMPARE(read.start, QStringLiteral("reset"));
    QCOMPARE(read.profileLines, QList<int>({ 6, 7, 8, 9, 10 }));
    const std::optional<Sim::Profile> profile = Sim::profileOf(read);
    QVERIFY(profile);
    QCOMPARE(profile->value(QStringLiteral("ezx_sorbenix.cfg AM"), QStringLiteral("Walltype")),
        std::optional<QString>(QStringLiteral("Default")));
    // Written again, it reads back the same, and a format-1 session carries neither.
    const QByteArray again
        = (Sim::formatHeader(read) + QStringList { Sim::formatBodyLine(read.body.first()) })
              .join(QLatin1Char('\n'))
              .toUtf8()
        + '\n';
    // The profile has to survive being written again, through the quotes around each of its lines.
    // One body line is enough here, as readsBackWhatItWrites covers the rest.
    QCOMPARE(Sim::readSession(again, &error).profile, read.profile);
    QCOMPARE(error.line, 0);
    const Session old = Sim::readSession(QByteArray(Good), &error);
    QCOMPARE(error.line, 0);
    QVERIFY(old.start.isEmpty());
    QVERIFY(!Sim::profileOf(old));
}

void TestSessionFile::acceptsWhatAnEditorLeaves()
{
    // Comments, blank lines, tabs, CRLF line ends and short times.
    QByteArray edited(Good);
    // Puts a comment and an empty line before the launch, shortens its time and sets a tab where a
    // space was.
    edited.replace("0.830 out", "# the launch\n\n0.83\tout");
    // Has to come after the edit above, so that the inserted lines get CRLF ends as well.
    edited.replace("\n", "\r\n");
    Sim::SessionError error;
    const Session session = Sim::readSession(edited, &error);
    QVERIFY2(error.line == 0, qPrintable(error.reason));
    QCOMPARE(session.body.size(), 3);
    // 0.83 is a decimal fraction of a second, so it means 830 ms and not 83.
    QCOMPARE(session.body.last().ms, 830);
    QCOMPARE(session.body.last().number, 10);
    QCOMPARE(session.body.last().side, Side::Out);
}

SORBENIX_TEST_GUILESS_MAIN(TestSessionFile)

#include "tst_sessionfile.moc"
