#include "testmain.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr char RowAlone[] = "SORBENIX_TEST_ROW_ALONE";

QtMessageHandler testLog = nullptr;
QMutex armLock;

// Runs in front of QtTest's own handler. failOnWarning() holds only for the test function
// that calls it, and QtTest offers no hook at the start of each; so each warning first asks
// for itself to fail, and QtTest's handler then lets an expected one pass (ignoreMessage()
// goes before failOnWarning()) and fails the current function on any other.
void failOnUnexpectedWarnings(
    QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && QTest::currentTestFunction()) {
        static const QRegularExpression Any(QStringLiteral(".*"));
        const QMutexLocker lock(&armLock);
        QTest::failOnWarning(Any);
    }
    testLog(type, context, text);
}

} // namespace

int TestMain::exec(QObject *test, int argc, char **argv)
{
    // qInit() puts QtTest's handler in place; ours goes in front of it until qCleanup().
    QTest::qInit(test, argc, argv);
    testLog = qInstallMessageHandler(failOnUnexpectedWarnings);
    const int failures = QTest::qRun();
    if (const QtMessageHandler current = qInstallMessageHandler(testLog);
        current != failOnUnexpectedWarnings) // QtTest has already ended its log
        qInstallMessageHandler(current);
    QTest::qCleanup();
    return failures;
}

bool TestMain::rowInOwnProcess(int timeoutMs, const char *file, int line)
{
    if (qEnvironmentVariableIsSet(RowAlone))
        return true;
    const QString row = QStringLiteral("%1:%2").arg(
        QLatin1String(QTest::currentTestFunction()), QLatin1String(QTest::currentDataTag()));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(RowAlone), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { row });
    QString verdict;
    if (!child.waitForStarted(10000)) {
        // Where no program can be started (under an emulator) the row runs here, unguarded.
        if (child.error() == QProcess::FailedToStart)
            return true;
        verdict = QStringLiteral("%1 did not start: %2").arg(row, child.errorString());
    } else if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(-1);
        verdict = QStringLiteral("%1 hangs: still running after %2 ms, killed\n%3")
                      .arg(row)
                      .arg(timeoutMs)
                      .arg(QString::fromUtf8(child.readAll()));
    } else {
        const QString said = QString::fromUtf8(child.readAll());
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            verdict = QStringLiteral("%1 failed in its own process:\n%2").arg(row, said);
        } else if (said.contains(QLatin1String("\nSKIP   : "))) {
            QTest::qSkip(
                qPrintable(row + QStringLiteral(" skipped in its own process")), file, line);
            return false;
        }
    }
    if (!verdict.isEmpty())
        QTest::qFail(qPrintable(verdict), file, line);
    return false;
}
