/*
 * Exercises one live ZApplication through its name rule, the two message channels it opens, its
 * event loop and its main widget. main() puts a name made from the process number into the
 * environment before it builds the application, and the tests reach that one object through
 * zApp(). The channel tests send real messages and watch the signals or the exit code that follow.
 * The loop tests queue their work with zero timers and then call exec(), so the work runs inside
 * the loop and the returned code tells what ended it.
 */
#include "messagedata.h"
#include "testmain.h"
#include "zapplication.h"

#include "qcopchannel.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestZApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void appName_data();
    void appName();
    void channelsExistFromConstruction();
    void platformMessages_data();
    void platformMessages();
    void execInsideTheLoopReturnsAtOnce();
    void quitOnOwnChannelEndsTheLoop();
    void mainWidgetIsPhoneSized();
};

using TestSupport::ints;

namespace {

ZApplication *zApp()
{
    // The cast holds because main() builds a ZApplication and no other kind; before that,
    // instance() is null.
    return static_cast<ZApplication *>(QCoreApplication::instance());
}

// A name of this process's own, apart from other tests on the same bus.
QString testerName()
{
    // applicationPid() is static, so main() can call this before an application object exists.
    return QLatin1String("Tester") + QString::number(QCoreApplication::applicationPid());
}

} // namespace

void TestZApplication::appName_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare") << "sorbenix" << QByteArray() << "Sorbenix";
    QTest::newRow("path") << "/mmc/mmca1/sorbenix/sorbenix" << QByteArray() << "Sorbenix";
    QTest::newRow("relative") << "./ezxphone" << QByteArray() << "Ezxphone";
    QTest::newRow("capital already") << "Notes" << QByteArray() << "Notes";
    // Only the first letter is raised; the rest stays as it is and is not lowered.
    QTest::newRow("only the first letter") << "mY_app2" << QByteArray() << "MY_app2";
    // The literal is split because the "a" after \xb1 is a hex digit and would be read as part of
    // the escape. The name begins with a two byte letter, which must be raised as one character.
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xb1"
                                                    "andu")
                               << QByteArray()
                               << QString::fromUtf8("\xc3\x91"
                                                    "andu");
    QTest::newRow("empty") << "" << QByteArray() << "";
    // The variable is taken as it stands: "phone" keeps its small letter and the path is ignored.
    QTest::newRow("EZX_APP_NAME wins") << "/usr/bin/sorbenix" << QByteArray("phone") << "phone";
    // The rows above depend on this rule too, since they pass an empty variable and expect a name
    // made from argv0.
    QTest::newRow("empty EZX_APP_NAME is unset") << "sorbenix" << QByteArray("") << "Sorbenix";
}

void TestZApplication::appName()
{
    QFETCH(QString, argv0);
    QFETCH(QByteArray, environment);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("EZX_APP_NAME");
    qputenv("EZX_APP_NAME", environment);
    const QString name = ZApplication::appNameFor(argv0);
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed variable to later code.
    qputenv("EZX_APP_NAME", saved);
    QCOMPARE(name, expected);
}

void TestZApplication::channelsExistFromConstruction()
{
    const QString name = testerName();
    QCOMPARE(zApp()->applicationName(), name);
    QCOMPARE(zApp()->getAppChannelName(), "EZX/Application/" + name);
    QCOMPARE(zApp()->getPlatformChannelName(), "EZX/Platform/" + name);
    QVERIFY(QCopChannel::isRegistered("EZX/Application/" + name));
    QVERIFY(QCopChannel::isRegistered("EZX/Platform/" + name));
}

void TestZApplication::platformMessages_data()
{
    QTest::addColumn<QByteArray>("msg");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("value");
    QTest::newRow("slider closed")
        << QByteArray("sliderStatusChanged(int)") << ints({ 1 }) << "sliderStatusChanged" << 1;
    // A message without its number still emits the signal, with 0 as the value.
    QTest::newRow("slider without data")
        << QByteArray("sliderStatusChanged(int)") << QByteArray() << "sliderStatusChanged" << 0;
    QTest::newRow("return to idle")
        << QByteArray("askReturnToIdle(int)") << ints({ -3 }) << "askReturnToIdle" << -3;
    QTest::newRow("theme") << QByteArray("signalThemeChange()") << QByteArray()
                           << "signalThemeChange" << 0;
    QTest::newRow("language") << QByteArray("signalLanguageChange()") << QByteArray()
                              << "signalLanguageChange" << 0;
    // The whole signature has to match: the theme message takes no argument, so this form emits
    // nothing. The empty signal name makes all four expected counts 0.
    QTest::newRow("unknown") << QByteArray("signalThemeChange(int)") << ints({ 1 }) << "" << 0;
}

void TestZApplication::platformMessages()
{
    QFETCH(QByteArray, msg);
    QFETCH(QByteArray, data);
    QFETCH(QString, signal);
    QFETCH(int, value);
    QSignalSpy slider(zApp(), &ZApplication::sliderStatusChanged);
    QSignalSpy idle(zApp(), &ZApplication::askReturnToIdle);
    QSignalSpy theme(zApp(), &ZApplication::signalThemeChange);
    QSignalSpy language(zApp(), &ZApplication::signalLanguageChange);
    // A second listener on the same channel shows when the message has been delivered. Without it
    // the "unknown" row, which emits no signal, would have nothing to wait for.
    QCopChannel marker(zApp()->getPlatformChannelName());
    QSignalSpy delivered(&marker, &QCopChannel::received);

    QCopChannel::send(zApp()->getPlatformChannelName(), msg, data);
    QTRY_COMPARE(delivered.count(), 1);

    QCOMPARE(slider.count(), signal == "sliderStatusChanged" ? 1 : 0);
    QCOMPARE(idle.count(), signal == "askReturnToIdle" ? 1 : 0);
    QCOMPARE(theme.count(), signal == "signalThemeChange" ? 1 : 0);
    QCOMPARE(language.count(), signal == "signalLanguageChange" ? 1 : 0);
    // The value is read only if the signal came, as at(0) on an empty spy is out of range.
    if (slider.count())
        QCOMPARE(slider.at(0).at(0).toInt(), value);
    if (idle.count())
        QCOMPARE(idle.at(0).at(0).toInt(), value);
}

void TestZApplication::execInsideTheLoopReturnsAtOnce()
{
    QList<int> innerResults;
    bool handledAfterwards = false;
    QTimer::singleShot(0, zApp(), [&] {
        // The outer exec() is already running here, so this call must return 0 at once; if it
        // blocked, the rest of this lambda would never run.
        innerResults << zApp()->exec();
        // From a nested loop as well, as when a popup's slot returns to the desktop.
        QEventLoop popup;
        QTimer::singleShot(0, &popup, [&] {
            innerResults << zApp()->exec();
            popup.quit();
        });
        popup.exec();
        // Queued after both inner calls, so it runs only if they left the outer loop going. Its 7
        // is then what the outer exec() returns.
        QTimer::singleShot(0, zApp(), [&] {
            handledAfterwards = true;
            zApp()->exit(7);
        });
    });
    QCOMPARE(zApp()->exec(), 7);
    QCOMPARE(innerResults, QList<int>({ 0, 0 }));
    QVERIFY(handledAfterwards);

    // Once the loop has ended, exec() runs it again.
    QTimer::singleShot(0, zApp(), [] { zApp()->exit(3); });
    QCOMPARE(zApp()->exec(), 3);
}

void TestZApplication::quitOnOwnChannelEndsTheLoop()
{
    // A guard against a loop that never ends: its code is neither of the ones checked.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, zApp(), [] { zApp()->exit(99); });
    guard.start(10000);

    // Another message on the channel leaves the loop running until the test ends it.
    QCopChannel marker(zApp()->getAppChannelName());
    connect(&marker, &QCopChannel::received, zApp(), [](const QByteArray &msg) {
        if (msg == "UPDATE_SCREEN")
            zApp()->exit(5);
    });
    // The order is the test: if "quit(int)" ended the loop, exec() would give a code other than
    // the 5 that the second message sets. Only the exact text "quit()" may end it.
    QTimer::singleShot(0, zApp(), [] {
        QCopChannel::send(zApp()->getAppChannelName(), "quit(int)");
        QCopChannel::send(zApp()->getAppChannelName(), "UPDATE_SCREEN");
    });
    QCOMPARE(zApp()->exec(), 5);

    QTimer::singleShot(0, zApp(), [] { QCopChannel::send(zApp()->getAppChannelName(), "quit()"); });
    // "quit()" ends the loop with 0. The guard is still running and covers this second loop as
    // well.
    QCOMPARE(zApp()->exec(), 0);
}

void TestZApplication::mainWidgetIsPhoneSized()
{
    auto widget = std::make_unique<QWidget>();
    widget->resize(800, 600);
    zApp()->showMainWidget(widget.get());
    QCOMPARE(zApp()->mainWidget(), widget.get());
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->size(), QSize(240, 320));
    // The size is held after the widget is shown too, so a later resize() has no effect.
    widget->resize(800, 600);
    QCOMPARE(widget->size(), QSize(240, 320));
    // The test owns the widget, so the application must notice its deletion and give null instead
    // of a dangling pointer.
    widget.reset();
    QVERIFY(!zApp()->mainWidget());
}

int main(int argc, char **argv)
{
    // Must come before the constructor, which takes the name and registers the channels made from
    // it.
    qputenv("EZX_APP_NAME", testerName().toUtf8());
    ZApplication app(argc, argv);
    TestZApplication test;
    return TestMain::exec(&test, argc, argv);
}

#include "tst_zapplication.moc"
