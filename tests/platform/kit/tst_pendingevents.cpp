// Letting pending events run inside a receiver's slot: the next messages of a burst wait for
// the slot to return instead of nesting inside it, arrive in order, and what the step was for
// (a posted event, a repaint) still happens inside it.

#include "pendingevents.h"
#include "qcopchannel.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

class TestPendingEvents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void burstNeverNestsInASlot_data();
    void burstNeverNestsInASlot();
    void postedWorkRunsInsideTheStep();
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

QTEST_GUILESS_MAIN(TestPendingEvents)

#include "tst_pendingevents.moc"
