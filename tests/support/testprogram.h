#pragma once
// Programs a test starts (ezxphone, the idle screen): one run to its end, or one that keeps
// running while the test talks to it, with what it printed so far.

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestSupport {

// How many times longer than on a PC a test's waits may be: SORBENIX_TIME_FACTOR, a whole
// number from 1 to 100, set where the tests run emulated (scripts/armmachine.sh); 1 when it is
// unset or not such a number.
int timeFactor();
// ms times timeFactor().
int scaledMs(int ms);

// Runs program with args in process (whose environment and folder the caller has set) to its
// end, timeoutMs (times timeFactor()) at most, while this process's event loop goes on, so that the
// test still answers on the bus meanwhile. The exit code, or -1 when it did not start, crashed or
// hung (it is then killed). out and err, when given, get what it printed, a hung one's too.
int runToEnd(QProcess &process, const QString &program, const QStringList &args,
    QByteArray *out = nullptr, QByteArray *err = nullptr, int timeoutMs = 15000);

// A long-running program with what it printed so far.
struct Program
{
    QProcess process;
    QByteArray out;
    QByteArray err;

    void pump();
    bool running() const { return process.state() == QProcess::Running; }
    // Each wait below is for 10 s times timeFactor().
    // Waits up to 10 s for a printed line ending in the given text.
    bool printed(const QByteArray &line);
    // Waits up to 10 s for the text on its standard error.
    bool printedError(const QByteArray &text);
    // The first printed line holding every one of the parts, waiting up to 10 s for it.
    QByteArray lineWith(const QByteArrayList &parts);
    // Waits up to 10 s for it to end; true too when it already has (while the test's event
    // loop ran, for example), where QProcess::waitForFinished() would say false.
    bool ended();
    // Asks it to end, and kills it if it has not after 10 s.
    void stop();
};

// Whether a program's output holds a byte a terminal would obey: anything below a space but
// the line break, DEL, and the C1 controls as UTF-8 (0xc2 0x80-0x9f).
bool hasControlBytes(const QByteArray &text);

} // namespace TestSupport
