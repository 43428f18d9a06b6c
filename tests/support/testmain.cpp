#include "testmain.h"

#include <QMutex>
#include <QRegularExpression>

namespace {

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
