/*
 * Compares two lists of messages and puts the differences into words. compareSaid() sets aside the
 * identical beginning and end, has lineUp() pair what lies between with a table of best scores,
 * and then turns each pair into a Difference or drops it. describeDifference() makes the text for
 * one of them. Pairs hold indexes into the whole lists, not into the trimmed middle.
 */
#include "sessiondiff.h"

#include "registryname.h"
#include "sessionfile.h"

#include <QVector>

#include <cmath>

namespace Sim {

namespace {

// Above this many cells the lists are lined up position by position instead: a replay that
// went that far astray is reported either way.
constexpr qint64 MaxTableCells = 4 * 1024 * 1024;

bool sameKey(const SaidMessage &a, const SaidMessage &b)
{
    return a.channel == b.channel && a.message == b.message;
}

bool identical(const SaidMessage &a, const SaidMessage &b)
{
    return sameKey(a, b) && a.data == b.data;
}

// What lining up a and b is worth: identical messages most, the same message with other data
// less, anything else not at all.
int worth(const SaidMessage &a, const SaidMessage &b)
{
    if (!sameKey(a, b))
        return 0;
    // With X carrying data 1 and then 2 in the recording and only 2 in the replay, pairing the
    // second X is worth 2 and the first only 1. So the first is reported missing, not changed.
    return a.data == b.data ? 2 : 1;
}

struct Pair
{
    qsizetype recorded = -1; // -1: an extra message
    qsizetype replayed = -1; // -1: a missing message
};

// The best line-up of a[from, aEnd) and b[from, bEnd), in order.
QList<Pair> lineUp(const QList<SaidMessage> &a, qsizetype aFrom, qsizetype aEnd,
    const QList<SaidMessage> &b, qsizetype bFrom, qsizetype bEnd)
{
    const qsizetype n = aEnd - aFrom;
    const qsizetype m = bEnd - bFrom;
    QList<Pair> pairs;
    // The product is taken in 64 bits so that it cannot overflow. Two lists of 2047 messages need
    // 2048 * 2048 = 4194304 cells, exactly the limit, and still get a table.
    if (qint64 { n + 1 } * (m + 1) > MaxTableCells) {
        // The longer list's surplus is paired with -1: three recorded against two replayed give
        // (0, 0), (1, 1) and (2, -1), offset by the two starts.
        for (qsizetype i = 0; i < qMax(n, m); ++i)
            pairs << Pair { i < n ? aFrom + i : -1, i < m ? bFrom + i : -1 };
        return pairs;
    }
    // score[i][j]: the best worth of a[i..] against b[j..].
    const qsizetype width = m + 1;
    // One flat array, row i starting at i * width. The extra last row and column stay 0: with one
    // list used up, nothing more can be gained.
    QVector<int> score((n + 1) * width, 0);
    // Filled from the end backwards, as a cell needs the cells below, to the right and diagonally
    // below to the right.
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) {
            const int w = worth(a.at(aFrom + i), b.at(bFrom + j));
            int best = qMax(score[(i + 1) * width + j], score[i * width + j + 1]);
            if (w > 0)
                best = qMax(best, w + score[(i + 1) * width + j + 1]);
            score[i * width + j] = best;
        }
    }
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m) {
            const int w = worth(a.at(aFrom + i), b.at(bFrom + j));
            // The walk goes forward and takes a pair when that reaches the best score. For
            // recorded A, B and replayed B, the first cell is 2 with w = 0, and skipping A keeps
            // the 2: A is missing, then B pairs with B.
            if (w > 0 && score[i * width + j] == w + score[(i + 1) * width + j + 1]) {
                pairs << Pair { aFrom + i++, bFrom + j++ };
                continue;
            }
            // A missing message is reported before an extra one in the same place.
            if (score[i * width + j] == score[(i + 1) * width + j]) {
                pairs << Pair { aFrom + i++, -1 };
                continue;
            }
            // Neither pairing nor skipping the recorded message keeps the score, so the best came
            // from skipping the replayed one.
            pairs << Pair { -1, bFrom + j++ };
            continue;
        }
        // One list has run out; the rest of the other is all missing or all extra.
        if (i < n)
            pairs << Pair { aFrom + i++, -1 };
        else
            pairs << Pair { -1, bFrom + j++ };
    }
    return pairs;
}

// The data, and for a launch the application's registry name beside its UUID.
QString argsText(const SaidMessage &said)
{
    QString args = dataText(said.message, said.data);
    const QString name = launchedName(said.channel, said.message, said.data);
    if (!name.isEmpty())
        args += QLatin1String(" (") + name + QLatin1Char(')');
    return args;
}

QString messageText(const SaidMessage &said)
{
    QString text = said.channel + QLatin1Char(' ') + QString::fromUtf8(said.message);
    const QString args = argsText(said);
    if (!args.isEmpty())
        text += QLatin1Char(' ') + args;
    return text;
}

QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

} // namespace

QList<Difference> compareSaid(const QList<SaidMessage> &recorded,
    const QList<SaidMessage> &replayed, const std::optional<Timing> &timing)
{
    // Identical beginnings and ends need no table.
    qsizetype head = 0;
    while (head < recorded.size() && head < replayed.size()
        && identical(recorded.at(head), replayed.at(head)))
        ++head;
    qsizetype tail = 0;
    // The head is subtracted so that no message is counted at both ends. For recorded A and
    // replayed A, A the head is 1 and the tail stays 0, which leaves the second A as extra.
    while (tail < recorded.size() - head && tail < replayed.size() - head
        && identical(
            recorded.at(recorded.size() - 1 - tail), replayed.at(replayed.size() - 1 - tail)))
        ++tail;
    QList<Pair> pairs;
    for (qsizetype i = 0; i < head; ++i)
        pairs << Pair { i, i };
    pairs << lineUp(recorded, head, recorded.size() - tail, replayed, head, replayed.size() - tail);
    // Counts down to keep the pairs in order: a tail of 2 in lists of 5 and 6 gives (3, 4), then
    // (4, 5).
    for (qsizetype k = tail; k > 0; --k)
        pairs << Pair { recorded.size() - k, replayed.size() - k };

    const double speed = timing ? timing->speed : 1.0;
    QList<Difference> differences;
    for (const Pair &pair : pairs) {
        Difference d;
        if (pair.recorded >= 0)
            d.recorded = recorded.at(pair.recorded);
        if (pair.replayed >= 0) {
            d.replayed = replayed.at(pair.replayed);
            // Real time is stretched to the recording's: at speed 2, a message heard after 1500 ms
            // is placed at 3000.
            d.replayed.ms = std::llround(double(d.replayed.ms) * speed);
        }
        if (pair.replayed < 0) {
            d.kind = Difference::Kind::Missing;
        } else if (pair.recorded < 0) {
            // Data is compared before time, so a message with changed data is reported once, as
            // changed, however late it came.
            d.kind = Difference::Kind::Extra;
        } else if (d.recorded.data != d.replayed.data) {
            d.kind = Difference::Kind::Changed;
        } else if (timing) {
            // Measured in real time, hence the unscaled ms of the replayed message. Recorded at
            // 3000 with speed 2 and no dueMs, it is expected at 1500; heard at 2600 it is off by
            // 1100, which is late with a tolerance of 1000. Off by exactly the tolerance still
            // passes.
            const double expected
                = d.recorded.dueMs >= 0 ? double(d.recorded.dueMs) : double(d.recorded.ms) / speed;
            const double off = double(replayed.at(pair.replayed).ms) - expected;
            if (std::abs(off) <= double(timing->toleranceMs))
                continue;
            d.kind = off < 0 ? Difference::Kind::Early : Difference::Kind::Late;
            d.offMs = std::llround(std::abs(off));
        } else {
            continue;
        }
        differences << d;
    }
    return differences;
}

QString describeDifference(const Difference &d)
{
    // An extra message has no line in the session file, so its case leaves this part out.
    const QString line = QStringLiteral(" (line %1)").arg(d.recorded.line);
    switch (d.kind) {
    case Difference::Kind::Missing:
        return seconds(d.recorded.ms) + QLatin1String(" missing") + line + QLatin1String(": ")
            + messageText(d.recorded);
    case Difference::Kind::Extra:
        return seconds(d.replayed.ms) + QLatin1String(" extra: ") + messageText(d.replayed);
    case Difference::Kind::Changed:
        // Channel and message are the same on both sides, so only the new data follows "became".
        return seconds(d.recorded.ms) + QLatin1String(" changed") + line + QLatin1String(": ")
            + messageText(d.recorded) + QLatin1String(" became ")
            + (d.replayed.data.isEmpty() ? QStringLiteral("no data") : argsText(d.replayed));
    case Difference::Kind::Early:
    case Difference::Kind::Late:
        return seconds(d.recorded.ms)
            + QLatin1String(d.kind == Difference::Kind::Early ? " early" : " late") + line
            + QLatin1String(": ") + messageText(d.recorded) + QLatin1String(" by ")
            + seconds(d.offMs) + QLatin1String(" s");
    }
    return QString();
}

} // namespace Sim
