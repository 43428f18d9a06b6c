// Lining up what the idle screen said in a replay with what it said in the recording.

#include "sessiondiff.h"
#include "testmain.h"

#include <QTest>

using Sim::Difference;
using Sim::SaidMessage;
using Kind = Difference::Kind;

// Feeds pairs of hand-made message lists to Sim::compareSaid and checks which differences come
// back, in which order and with what text. Every message comes from said(), so two calls with the
// same letter agree in channel, name and data and can differ only in time and line number.
// linesUp() runs one table row at a time and compares kind and recorded line, while
// describesEachKind() pins the exact wording of Sim::describeDifference. The metatype declarations
// let the lists and the optional timing travel through QTest's data columns.
Q_DECLARE_METATYPE(QList<SaidMessage>)
Q_DECLARE_METATYPE(std::optional<Sim::Timing>)

namespace {

// "A" is "/AM/Launcher launchApp" with uuid A, "A'" the same with uuid B; "K" and "L" other
// messages. Times are given in ms.
SaidMessage said(const char *what, qint64 ms, int line = 0)
{
    // The uuids are raw bytes in the order their text form shows them: af7e4016 here is the start
    // of {af7e4016-5df9-...} in describesEachKind().
    const QByteArray a = QByteArray::fromHex("af7e40165df94e25832a5519ef607553");
    const QByteArray b = QByteArray::fromHex("3f20b4f5cebc4f6fb131c96f89cf6b3d");
    const QByteArray name(what);
    // The first letter chooses the message and a closing quote chooses the data, so "A" takes a
    // and "A'" takes b.
    if (name.startsWith('A'))
        return { ms, QStringLiteral("/AM/Launcher"), "launchApp", name.endsWith('\'') ? b : a,
            line };
    // Four big-endian bytes for the one int of the signature, described later as int:1.
    if (name == "K")
        return { ms, QStringLiteral("EZX/Platform/Server"), "keyboardLock(int)",
            QByteArray::fromHex("00000001"), line };
    // Every name that is neither A nor K ends here. The eight zero bytes are two ints, described
    // as int:0 int:0.
    return { ms, QStringLiteral("UNS/Server"), "removeItem(int,int)",
        QByteArray::fromHex("0000000000000000"), line };
}

// One difference a row expects. linesUp() compares the list by position, so the order within a row
// matters.
struct Expected
{
    Kind kind;
    int line; // of the recorded message; 0 for an extra one
};

} // namespace

// Has to stand at global scope, because it specialises a Qt template, and after Expected is
// complete.
Q_DECLARE_METATYPE(QList<Expected>)

class TestSessionDiff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesUp_data();
    void linesUp();
    void describesEachKind();
};

void TestSessionDiff::linesUp_data()
{
    QTest::addColumn<QList<SaidMessage>>("recorded");
    QTest::addColumn<QList<SaidMessage>>("replayed");
    QTest::addColumn<std::optional<Sim::Timing>>("timing");
    QTest::addColumn<QList<Expected>>("expected");

    const QList<SaidMessage> three
        = { said("K", 1000, 10), said("A", 2000, 11), said("L", 3000, 12) };
    // An empty optional switches the comparison of times off, which is why the untimed rows can
    // put every replayed message at 0 ms.
    const std::optional<Sim::Timing> untimed;
    // Normal speed with a tolerance of 500 ms either way.
    const std::optional<Sim::Timing> speed1 = Sim::Timing { 1.0, 500 };
    // The replayed times are off by +100, +50 and -10 ms, all within the 500 allowed.
    QTest::newRow("the same") << three
                              << QList<SaidMessage> { said("K", 1100), said("A", 2050),
                                     said("L", 2990) }
                              << speed1 << QList<Expected> {};
    QTest::newRow("nothing said") << three << QList<SaidMessage> {} << untimed
                                  << QList<Expected> { { Kind::Missing, 10 }, { Kind::Missing, 11 },
                                         { Kind::Missing, 12 } };
    QTest::newRow("one missing") << three << QList<SaidMessage> { said("K", 0), said("L", 0) }
                                 << untimed << QList<Expected> { { Kind::Missing, 11 } };
    // K, A and L still pair up around the second K, so the messages after an extra one are not
    // reported as well.
    QTest::newRow("one extra") << three
                               << QList<SaidMessage> { said("K", 0), said("A", 0), said("K", 0),
                                      said("L", 0) }
                               << untimed << QList<Expected> { { Kind::Extra, 0 } };
    QTest::newRow("other data is a change, not a missing and an extra one")
        << three << QList<SaidMessage> { said("K", 0), said("A'", 0), said("L", 0) } << untimed
        << QList<Expected> { { Kind::Changed, 11 } };
    // Pairing the recorded A with the first candidate, A', would give a change and an extra one.
    // Taking the identical A leaves just A' over.
    QTest::newRow("an identical message wins over a changed one")
        << QList<SaidMessage> { said("A", 0, 5) }
        << QList<SaidMessage> { said("A'", 0), said("A", 0) } << untimed
        << QList<Expected> { { Kind::Extra, 0 } };
    // Order counts: A and L stay paired, so K is missing at its recorded place and extra at its
    // replayed one. The missing one is listed first.
    QTest::newRow("two swapped") << three
                                 << QList<SaidMessage> { said("A", 0), said("K", 0), said("L", 0) }
                                 << untimed
                                 << QList<Expected> { { Kind::Missing, 10 }, { Kind::Extra, 0 } };
    // A comes 600 ms after its recorded 2000, which is 100 more than the tolerance.
    QTest::newRow("late beyond the tolerance")
        << three << QList<SaidMessage> { said("K", 1000), said("A", 2600), said("L", 3000) }
        << speed1 << QList<Expected> { { Kind::Late, 11 } };
    QTest::newRow("early beyond the tolerance")
        << three << QList<SaidMessage> { said("K", 400), said("A", 2000), said("L", 3000) }
        << speed1 << QList<Expected> { { Kind::Early, 10 } };
    QTest::newRow("times not compared without a speed")
        << three << QList<SaidMessage> { said("K", 0), said("A", 0), said("L", 0) } << untimed
        << QList<Expected> {};
    // At speed 2 a message recorded at 3000 is due at 1500, so all three are exactly on time even
    // with the narrow tolerance of 100 ms.
    QTest::newRow("twice the speed, half the time")
        << three << QList<SaidMessage> { said("K", 500), said("A", 1000), said("L", 1500) }
        << std::optional<Sim::Timing>(Sim::Timing { 2.0, 100 }) << QList<Expected> {};
    // The replay sent the message's cue two seconds late: the answer is due as late.
    SaidMessage cuedLate = said("A", 2000, 11);
    // dueMs takes the place of the recorded 2000 when lateness is measured. The next two rows are
    // 100 and 600 ms after 4000, so only the second exceeds the tolerance.
    cuedLate.dueMs = 4000;
    QTest::newRow("due after a late cue")
        << QList<SaidMessage> { cuedLate } << QList<SaidMessage> { said("A", 4100) } << speed1
        << QList<Expected> {};
    QTest::newRow("late after a late cue")
        << QList<SaidMessage> { cuedLate } << QList<SaidMessage> { said("A", 4600) } << speed1
        << QList<Expected> { { Kind::Late, 11 } };
    // A' comes 7000 ms late but is reported once, as changed. L, 6000 ms late with the same data,
    // shows that times are still compared after a change.
    QTest::newRow("a changed message is not also late")
        << three << QList<SaidMessage> { said("K", 1000), said("A'", 9000), said("L", 9000) }
        << speed1 << QList<Expected> { { Kind::Changed, 11 }, { Kind::Late, 12 } };
}

void TestSessionDiff::linesUp()
{
    QFETCH(QList<SaidMessage>, recorded);
    QFETCH(QList<SaidMessage>, replayed);
    QFETCH(std::optional<Sim::Timing>, timing);
    QFETCH(QList<Expected>, expected);
    const QList<Difference> differences = Sim::compareSaid(recorded, replayed, timing);
    QStringList described;
    // All differences are put into words before any check, so that a wrong kind prints the whole
    // list and not just the entry at fault.
    for (const Difference &d : differences)
        described << Sim::describeDifference(d);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    QCOMPARE(differences.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QVERIFY2(differences.at(i).kind == expected.at(i).kind, qPrintable(described.join('\n')));
        // An extra message has no recorded counterpart, so its recorded.line is expected to be 0.
        QCOMPARE(differences.at(i).recorded.line, expected.at(i).line);
    }
}

void TestSessionDiff::describesEachKind()
{
    const QList<SaidMessage> recorded = { said("K", 1000, 10), said("A", 2000, 11) };
    const QList<SaidMessage> replayed = { said("A'", 2000), said("L", 2500) };
    // K finds no partner, A pairs with A' and L is left over, which gives one missing, one changed
    // and one extra line. The extra L at 2500 ms is shown as 5.000 because of the speed of 2; the
    // other two lines carry their recorded times.
    const QList<Difference> differences
        = Sim::compareSaid(recorded, replayed, Sim::Timing { 2.0, 100 });
    QStringList lines;
    for (const Difference &d : differences)
        lines << Sim::describeDifference(d);
    // The replay ran twice as fast: its times are put on the recording's time line.
    QCOMPARE(lines,
        QStringList({ "1.000 missing (line 10): EZX/Platform/Server keyboardLock(int) int:1",
            "2.000 changed (line 11): /AM/Launcher launchApp "
            "uuid:{af7e4016-5df9-4e25-832a-5519ef607553} became "
            "uuid:{3f20b4f5-cebc-4f6f-b131-c96f89cf6b3d}",
            "5.000 extra: UNS/Server removeItem(int,int) int:0 int:0" }));
    // 3000 against 1000 is beyond the tolerance of 500. The text gives the full 2.000 s, not the
    // 1.500 s by which the tolerance is exceeded.
    const QList<Difference> late
        = Sim::compareSaid({ said("K", 1000, 10) }, { said("K", 3000) }, Sim::Timing { 1.0, 500 });
    // value(0) yields a default Difference when the list is empty, so a failure shows up as a text
    // mismatch instead of an index out of range.
    QCOMPARE(Sim::describeDifference(late.value(0)),
        QStringLiteral("1.000 late (line 10): EZX/Platform/Server keyboardLock(int) int:1 by "
                       "2.000 s"));
}

SORBENIX_TEST_GUILESS_MAIN(TestSessionDiff)

#include "tst_sessiondiff.moc"
