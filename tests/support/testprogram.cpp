/*
 * Runs other programs from a test and waits for their output or end with time limits that one
 * environment variable can stretch. The waits go through QTest::qWaitFor(), which keeps the event
 * loop turning while it polls. Program gathers output in out and err, which pump() only appends
 * to, so a later search still finds text that arrived earlier.
 */
#include "testprogram.h"

#include <QTest>

#include <algorithm>

namespace {

constexpr int WaitMs = 10000;

} // namespace

int TestSupport::timeFactor()
{
    bool ok = false;
    const int factor = qEnvironmentVariableIntValue("SORBENIX_TIME_FACTOR", &ok);
    // Unset, non-numeric or outside 1 to 100 means 1. With a factor of 3, the 10000 ms of WaitMs
    // become 30000.
    return ok && factor >= 1 && factor <= 100 ? factor : 1;
}

int TestSupport::scaledMs(int ms)
{
    return ms * timeFactor();
}

int TestSupport::runToEnd(QProcess &process, const QString &program, const QStringList &args,
    QByteArray *out, QByteArray *err, int timeoutMs)
{
    process.start(program, args);
    if (!process.waitForStarted(scaledMs(5000)))
        return -1;
    const bool ended = QTest::qWaitFor(
        [&] { return process.state() == QProcess::NotRunning; }, scaledMs(timeoutMs));
    if (!ended) {
        // The wait after kill() lets the process finish before its remaining output is read.
        process.kill();
        process.waitForFinished();
    }
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    // -1 stands for a failed start, a timeout or a crash alike.
    return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TestSupport::Program::pump()
{
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
}

bool TestSupport::Program::printed(const QByteArray &line)
{
    return QTest::qWaitFor(
        [&] {
            pump();
            // The newline ensures that the line has been printed to its end.
            return out.contains(line + '\n');
        },
        scaledMs(WaitMs));
}

bool TestSupport::Program::printedError(const QByteArray &text)
{
    return QTest::qWaitFor(
        [&] {
            pump();
            return err.contains(text);
        },
        scaledMs(WaitMs));
}

QByteArray TestSupport::Program::lineWith(const QByteArrayList &parts)
{
    QByteArray found;
    const bool seen = QTest::qWaitFor(
        [&] {
            pump();
            for (const QByteArray &line : out.split('\n')) {
                // All parts must occur in the same line, in whatever order.
                if (std::all_of(parts.begin(), parts.end(),
                        [&](const QByteArray &part) { return line.contains(part); })) {
                    found = line;
                    return true;
                }
            }
            return false;
        },
        scaledMs(WaitMs));
    return seen ? found : QByteArray();
}

bool TestSupport::Program::ended()
{
    return QTest::qWaitFor(
        [&] { return process.state() == QProcess::NotRunning; }, scaledMs(WaitMs));
}

void TestSupport::Program::stop()
{
    if (!running())
        return;
    process.terminate();
    // Killed only if it outlasts the scaled wait after the polite request.
    if (!ended())
        process.kill();
}

bool TestSupport::hasControlBytes(const QByteArray &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = uchar(text.at(i));
        // Newline is the one control byte allowed; a tab counts. The last case is U+0080 to U+009F
        // in UTF-8: U+009B, for example, is C2 9B.
        if ((c < 0x20 && c != '\n') || c == 0x7f
            || (c == 0xc2 && i + 1 < text.size() && uchar(text.at(i + 1)) >= 0x80
                && uchar(text.at(i + 1)) <= 0x9f))
            return true;
    }
    return false;
}
