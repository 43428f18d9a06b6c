// Bus calls made before the application object exists: they neither crash nor keep the process
// off the bus once the application object is there. main() makes them before QTest starts.

#include "qcopbus.h"
#include "qcopchannel.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr char EarlyChannel[] = "EZX/Test/early";
constexpr char LateChannel[] = "EZX/Test/late";

std::unique_ptr<QCopChannel> &earlyReceiver()
{
    static std::unique_ptr<QCopChannel> receiver;
    return receiver;
}

} // namespace

class TestBusBeforeApp : public QObject
{
    Q_OBJECT

private slots:
    void earlyReceiverListensOnTheBus();
    void laterChannelsWork();
};

void TestBusBeforeApp::earlyReceiverListensOnTheBus()
{
    // Asked of the bus daemon, as another process would see it.
    Ezx::QCopBus *bus = Ezx::QCopBus::instance();
    QVERIFY(bus->isConnected());
    QTRY_VERIFY(bus->hasListener(QLatin1String(EarlyChannel)));

    QSignalSpy received(earlyReceiver().get(), &QCopChannel::received);
    QCopChannel::send(QLatin1String(EarlyChannel), "ping()", QByteArray("x"));
    QTRY_COMPARE(received.size(), 1);
}

void TestBusBeforeApp::laterChannelsWork()
{
    QCopChannel late { QString::fromLatin1(LateChannel) };
    QSignalSpy received(&late, &QCopChannel::received);
    QVERIFY(Ezx::QCopBus::instance()->hasListener(QLatin1String(LateChannel)));
    QCopChannel::send(QLatin1String(LateChannel), "ping()", QByteArray());
    QTRY_COMPARE(received.size(), 1);
}

int main(int argc, char **argv)
{
    // Before the application object: a lookup, a send and a receiver.
    QCopChannel::isRegistered(QLatin1String(LateChannel));
    QCopChannel::send(QLatin1String(LateChannel), "lost()", QByteArray());
    earlyReceiver() = std::make_unique<QCopChannel>(QLatin1String(EarlyChannel));

    QCoreApplication app(argc, argv);
    TestBusBeforeApp test;
    const int status = TestMain::exec(&test, argc, argv);
    earlyReceiver().reset();
    return status;
}

#include "tst_busbeforeapp.moc"
