// Letting pending events run inside a receiver's slot: the next messages of a burst wait for
// the slot to return instead of nesting inside it, arrive in order, and what the step was for
// (a posted event, a repaint) still happens inside it.

#include "pendingevents.h"
#include "qcopchannel.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

class TestPendingEvents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void burstNeverNestsInASlot_data();
    void burstNeverNestsInASlot();
    void postedWorkRunsInsideTheStep();
    void dialogOpenedInsideTheStepGetsItsMessages();
};

void TestPendingEvents::burstNeverNestsInASlot_data()
{
    QTest::addColumn<bool>("overTheBus");
    QTest::addColumn<int>("count");
    QTest::newRow("locally, 10 000") << false << 10000;
    QTest::newRow("over the bus, 2 000") << true << 2000;
}

void TestPendingEvents::burstNeverNestsInASlot()
{
    QFETCH(bool, overTheBus);
    QFETCH(int, count);
    const QString channel
        = QStringLiteral("/test/burst/%1").arg(QCoreApplication::applicationPid());
    QCopChannel receiver(channel);
    int depth = 0;
    int deepest = 0;
    QList<int> order;
    connect(&receiver, &QCopChannel::received, this, [&](const QByteArray &msg) {
        ++depth;
        deepest = qMax(deepest, depth);
        order.append(msg.toInt());
        Ezx::runPendingEvents();
        Ezx::runPendingEvents(Ezx::PendingEvents::NoUserInput);
        --depth;
    });
    for (int i = 0; i < count; ++i) {
        if (overTheBus)
            QCopChannel::send(channel, QByteArray::number(i));
        else
            QCopChannel::sendLocally(channel, QByteArray::number(i));
    }
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), count, 60000);
    QCOMPARE(deepest, 1);
    for (int i = 0; i < count; ++i)
        QCOMPARE(order.at(i), i);
}

void TestPendingEvents::postedWorkRunsInsideTheStep()
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] { ran = true; });
    Ezx::runPendingEvents();
    QVERIFY(ran);
}

// A step that lets events run, and one of them opens a dialog (a loop of its own) that waits
// for a message: the message reaches it although the step's hold is still there.
void TestPendingEvents::dialogOpenedInsideTheStepGetsItsMessages()
{
    const QString channel
        = QStringLiteral("/test/dialog/%1").arg(QCoreApplication::applicationPid());
    QCopChannel receiver(channel);
    bool closedByMessage = false;
    QEventLoop *dialog = nullptr;
    connect(&receiver, &QCopChannel::received, this, [&](const QByteArray &msg) {
        if (msg == "close" && dialog) {
            closedByMessage = true;
            dialog->quit();
            return;
        }
        if (msg != "open")
            return;
        QTimer::singleShot(0, this, [&] {
            QEventLoop loop;
            dialog = &loop;
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            dialog = nullptr;
        });
        Ezx::runPendingEvents();
    });
    QCopChannel::sendLocally(channel, "open");
    QCopChannel::sendLocally(channel, "close");
    QTRY_VERIFY_WITH_TIMEOUT(closedByMessage, 10000);
}

SORBENIX_TEST_GUILESS_MAIN(TestPendingEvents)

#include "tst_pendingevents.moc"
