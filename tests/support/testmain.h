#pragma once
// Every test's main(): QTest::qExec, with any warning that no QTest::ignoreMessage() expects
// failing the test function (or data row) that logged it. A warning is a fault the test would
// otherwise only print; a test that provokes one on purpose says so with ignoreMessage() or
// expectWarning().
//
// Use one of the macros at the end of the test file in place of QtTest's, or TestMain::exec()
// in place of QTest::qExec() in a main() of the test's own.

#include <QDebug>
#include <QRegularExpression>
#include <QTest>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

namespace TestMain {

int exec(QObject *test, int argc, char **argv);

// The text that qWarning() << parts... logs: spaced, and strings quoted, as QDebug does.
template<typename... Parts> QString logged(const Parts &...parts)
{
    QString text;
    {
        QDebug debug(&text);
        ((debug << parts), ...);
    }
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Expects, as QTest::ignoreMessage() does, one warning that begins with what
// qWarning() << parts... would log (what follows, such as the system's reason, may vary).
template<typename... Parts> void expectWarning(const Parts &...parts)
{
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(logged(parts...))));
}

// Runs the current data row in a process of its own (this test program, given only that row)
// and gives its verdict here: a row that hangs fails by name after timeoutMs, killed, and the
// rows after it still run. True inside that process, where the row goes on (and where no
// process can be started); see SORBENIX_ROW_IN_OWN_PROCESS.
bool rowInOwnProcess(int timeoutMs, const char *file, int line);

} // namespace TestMain

// At the top of a data-driven test function: the row runs in a process of its own.
#define SORBENIX_ROW_IN_OWN_PROCESS(timeoutMs)                                                     \
    do {                                                                                           \
        if (!TestMain::rowInOwnProcess(timeoutMs, __FILE__, __LINE__))                             \
            return;                                                                                \
    } while (false)

#define SORBENIX_TEST_MAIN_WITH(TestClass, ...)                                                    \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        __VA_ARGS__                                                                                \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return TestMain::exec(&test, argc, argv);                                                  \
    }

// QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define SORBENIX_TEST_MAIN(TestClass)                                                              \
    SORBENIX_TEST_MAIN_WITH(TestClass, QApplication app(argc, argv);                               \
                            app.setAttribute(Qt::AA_Use96Dpi, true);)
#define SORBENIX_TEST_GUILESS_MAIN(TestClass)                                                      \
    SORBENIX_TEST_MAIN_WITH(TestClass, QCoreApplication app(argc, argv);)
#define SORBENIX_TEST_APPLESS_MAIN(TestClass) SORBENIX_TEST_MAIN_WITH(TestClass, )
