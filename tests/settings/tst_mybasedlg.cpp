// The modal dialog frame: exec() waits in its own loop until done() ends it.

#include "mybasedlg.h"
#include "testmain.h"
#include "zapplication.h"

#include <QTest>
#include <QTimer>

namespace {

// Opens the frame's protected slots to the test, as a dialog subclass would use them.
class Dialog : public MyBaseDlg
{
public:
    using MyBaseDlg::accept;
    using MyBaseDlg::done;
    using MyBaseDlg::reject;
};

} // namespace

// exec() blocks its caller, so these tests queue their steps with zero timers first. The steps
// then run inside whichever loop is innermost at that moment, which is what the tests tell apart.
class TestMyBaseDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execReturnsWhatDoneStores_data();
    void execReturnsWhatDoneStores();
    void doneWithoutExecEndsNoLoop();
    void secondDoneEndsNoFurtherLoop();
    void nestedDialogsReturnInOrder();
};

void TestMyBaseDlg::execReturnsWhatDoneStores_data()
{
    QTest::addColumn<int>("closeWith");
    QTest::addColumn<int>("expected");
    QTest::newRow("accept") << 1 << 1;
    QTest::newRow("reject") << 0 << 0;
    QTest::newRow("done(7)") << 7 << 7;
}

// 1 and 0 go through accept() and reject(), other values straight to done(). The same dialog is
// then run a second time to show that it can be reused.
void TestMyBaseDlg::execReturnsWhatDoneStores()
{
    QFETCH(int, closeWith);
    QFETCH(int, expected);
    Dialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.isWaiting());
        if (closeWith == 1)
            dialog.accept();
        else if (closeWith == 0)
            dialog.reject();
        else
            dialog.done(closeWith);
    });
    QCOMPARE(dialog.exec(), expected);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.isWaiting());

    // Shown again and rejected this time: the result starts at 0 again.
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    QCOMPARE(dialog.exec(), 0);
}

// Calls done() on a dialog that was shown but not run by exec(), while a foreign loop is running.
// Had done() ended that loop, outer.exec() would return before the inner timer fired, and outerRan
// would stay false.
void TestMyBaseDlg::doneWithoutExecEndsNoLoop()
{
    Dialog dialog;
    dialog.show();
    bool outerRan = false;
    QEventLoop outer;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.done(1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), 1);
        // The caller's own loop goes on.
        QTimer::singleShot(0, &outer, [&] {
            outerRan = true;
            outer.quit();
        });
    });
    // Ends a hanging test: exit(1) makes the comparison with 0 below fail.
    QTimer::singleShot(5000, &outer, [&] { outer.exit(1); });
    QCOMPARE(outer.exec(), 0);
    QVERIFY(outerRan);
}

void TestMyBaseDlg::secondDoneEndsNoFurtherLoop()
{
    Dialog dialog;
    QEventLoop outer;
    bool outerStillRunning = false;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            // Both calls run before exec() gets control back. The first ends its loop, the second
            // overwrites the stored 1 with 0, and exec() returns that 0.
            dialog.done(1);
            dialog.done(0);
        });
        // The second done() stores its result but ends no other loop.
        const int result = dialog.exec();
        QCOMPARE(result, 0);
        QTimer::singleShot(0, &outer, [&] {
            outerStillRunning = true;
            outer.quit();
        });
    });
    QTimer::singleShot(5000, &outer, [&] { outer.exit(1); });
    QCOMPARE(outer.exec(), 0);
    QVERIFY(outerStillRunning);
}

// The second dialog runs inside a timer call of the first one's loop. first.reject() is reached
// only after second.exec() has returned, so "second 1" is recorded before "first 0".
void TestMyBaseDlg::nestedDialogsReturnInOrder()
{
    Dialog first;
    Dialog second;
    QStringList order;
    QTimer::singleShot(0, &first, [&] {
        QTimer::singleShot(0, &second, [&] { second.accept(); });
        order << QStringLiteral("second %1").arg(second.exec());
        first.reject();
    });
    order << QStringLiteral("first %1").arg(first.exec());
    QCOMPARE(order, QStringList({ QStringLiteral("second 1"), QStringLiteral("first 0") }));
}

int main(int argc, char **argv)
{
    // Qt reads the platform name while the application object is built, so it must be set before
    // that. The application in turn must exist before any dialog.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ZApplication app(argc, argv);
    TestMyBaseDlg test;
    return TestMain::exec(&test, argc, argv);
}

#include "tst_mybasedlg.moc"
