// The application object's widget side: keys injected from the platform channel reach the
// window in front as the keyboard would give them, screenshots show the popups over the
// desktop, and the keyboard's voice and Escape keys become what the phone makes of them.

#include "messagedata.h"
#include "phonekeys.h"
#include "qcopchannel.h"
#include "testmain.h"
#include "wirenames.h"
#include "zapplication.h"
#include "zpopup.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One key event cut down to the four values the tests compare. The equality operator lets QCOMPARE
// check whole lists of them, and the metatype declaration lets such a list be a test data column.
struct Key
{
    QEvent::Type type;
    int key;
    QString text;
    bool autoRepeat;
    bool operator==(const Key &o) const
    {
        return type == o.type && key == o.key && text == o.text && autoRepeat == o.autoRepeat;
    }
};
Q_DECLARE_METATYPE(Key)

using TestSupport::ints;

namespace {

// The cast holds because main() creates a ZApplication as the only application object; it must not
// be used before that.
ZApplication *zApp()
{
    return static_cast<ZApplication *>(QCoreApplication::instance());
}

// The process id keeps two runs of this test at the same time off each other's channels. main()
// calls this before the application object exists, which works because applicationPid() is static.
QString testerName()
{
    return QLatin1String("Screen") + QString::number(QCoreApplication::applicationPid());
}

// Sends over the channel as another program would. The effect shows only once events are
// processed, so the tests wait with the QTRY_ macros or for a later marker key.
void sendPlatform(const QByteArray &msg, const QByteArray &data)
{
    QCopChannel::send(zApp()->getPlatformChannelName(), msg, data);
}

// The form in which a message with one QString argument carries it: the string written by a
// QDataStream.
QByteArray stringData(const QString &text)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << text;
    return data;
}

// Where a picture the test asks for comes back.
struct ScreenReply
{
    QCopChannel channel { QStringLiteral("EZX/Screen/") + testerName() };
    // The spy is built on the channel, so it must stay declared after it: members are set up in
    // the order of their declaration.
    QSignalSpy spy { &channel, &QCopChannel::received };

    // The argument is the name of this object's own channel, and the picture is sent back to it.
    void ask() { sendPlatform("grabScreen(QString)", stringData(channel.channel())); }
    // Argument 1 of the received signal is the message's data, which holds a streamed byte array
    // with the PNG in it. `i` must be below spy.size(); data that is no PNG gives a null image.
    QImage picture(qsizetype i) const
    {
        QDataStream in(spy.at(i).at(1).toByteArray());
        QByteArray png;
        in >> png;
        return QImage::fromData(png, "PNG");
    }
};

// A focusable widget that notes every key and takes all but the cancel keys, which it leaves
// to its window as the kit's widgets do.
class Recorder : public QWidget
{
public:
    explicit Recorder(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        // Lets the recorder take the focus when its window opens; popupInFrontTakesTheKeys never
        // sets the focus itself.
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(20);
    }
    // Presses and releases in the order they came. The list is not cleared within a test, so the
    // sizes the tests compare are running totals.
    QList<Key> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { note(e); }
    void keyReleaseEvent(QKeyEvent *e) override { note(e); }

private:
    void note(QKeyEvent *e)
    {
        keys.append({ e->type(), e->key(), e->text(), e->isAutoRepeat() });
        // Qt hands an ignored key event on to the parent widget, which is how a cancel key gets to
        // the popup. It has been noted by then, so it still counts in `keys`.
        e->setAccepted(!Ezx::Keys::isCancel(e->key()));
    }
};

// The desktop: one flat colour, a focused recorder in it.
class Desktop : public QWidget
{
public:
    Desktop()
        : recorder(new Recorder(this))
    {
        // Keeps the recorder clear of the points at which the tests read the desktop's colour.
        recorder->setGeometry(0, 100, 240, 20);
    }
    Recorder *recorder;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

} // namespace

class TestZApplicationWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void keyReachesFocusWidget_data();
    void keyReachesFocusWidget();
    void popupInFrontTakesTheKeys();
    void screenshotShowsPopupOverDesktop();
    void screenshotStacksWindowsInOrder();
    void requestsWaitForAWindow();
    void screenRequestsWriteNoFile_data();
    void screenRequestsWriteNoFile();
    void voiceKeyIsBroadcastNotDelivered_data();
    void voiceKeyIsBroadcastNotDelivered();
    void escapeIsTheSecondCancel();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<Desktop> m_desktop;
};

// Runs before every data row, so each starts with an empty directory and a recorder that has seen
// no keys. The wait matters because requests are held back while no window is on screen.
void TestZApplicationWidgets::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("EZX_ROOT", QFile::encodeName(m_root->path()));
    m_desktop = std::make_unique<Desktop>();
    zApp()->showMainWidget(m_desktop.get());
    m_desktop->recorder->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(m_desktop.get()));
}

// Also runs after a failed test. The window goes first, while the root it was opened with still
// exists.
void TestZApplicationWidgets::cleanup()
{
    m_desktop.reset();
    qunsetenv("EZX_ROOT");
    m_root.reset();
}

// A message is the key code, 1 for press or 0 for release, and 1 for auto-repeat. So { 0x35, 1, 0
// } is a first press of the digit 5, and { 0x2a, 0, 0 } a release of the asterisk.
void TestZApplicationWidgets::keyReachesFocusWidget_data()
{
    QTest::addColumn<QList<qint32>>("message");
    QTest::addColumn<QList<Key>>("expected");
    QTest::newRow("digit press") << QList<qint32> { 0x35, 1, 0 }
                                 << QList<Key> { { QEvent::KeyPress, Qt::Key_5, "5", false } };
    QTest::newRow("auto-repeated press") << QList<qint32> { 0x1004, 1,
        1 } << QList<Key> { { QEvent::KeyPress, Qt::Key_Return, QString(), true } };
    QTest::newRow("release") << QList<qint32> { 0x2a, 0, 0 }
                             << QList<Key> { { QEvent::KeyRelease, Qt::Key_Asterisk, "*", false } };
    // 0x41 is the capital A in ASCII, yet the text delivered is the small letter.
    QTest::newRow("letter as without shift") << QList<qint32> { 0x41, 1,
        0 } << QList<Key> { { QEvent::KeyPress, Qt::Key_A, "a", false } };
    QTest::newRow("soft key") << QList<qint32> { 0x1038, 1, 0 }
                              << QList<Key> { { QEvent::KeyPress, Qt::Key_F9, QString(), false } };
    // From here on the messages are invalid: a code without a key, a negative one, a state other
    // than 0 or 1, and no numbers at all. Each must be dropped with a warning.
    QTest::newRow("unknown code") << QList<qint32> { 0x7000, 1, 0 } << QList<Key> {};
    QTest::newRow("negative code") << QList<qint32> { -5, 1, 0 } << QList<Key> {};
    QTest::newRow("bad state") << QList<qint32> { 0x35, 2, 0 } << QList<Key> {};
    QTest::newRow("no data") << QList<qint32> {} << QList<Key> {};
}

void TestZApplicationWidgets::keyReachesFocusWidget()
{
    QFETCH(QList<qint32>, message);
    QFETCH(QList<Key>, expected);
    // An expected message that never comes fails the test, so this also checks that the warning is
    // given.
    if (expected.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("code|state"));
    // A marker after the key: once it arrives, the key has been handled.
    sendPlatform("key(int,int,int)", ints(message));
    sendPlatform("key(int,int,int)", ints({ 0x23, 1, 0 }));
    // The marker is recorded like any other key, so a dropped message leaves a list of exactly one
    // entry.
    expected.append({ QEvent::KeyPress, Qt::Key_NumberSign, "#", false });
    QTRY_COMPARE(m_desktop->recorder->keys.size(), expected.size());
    QCOMPARE(m_desktop->recorder->keys, expected);
}

void TestZApplicationWidgets::popupInFrontTakesTheKeys()
{
    ZPopup popup(0, nullptr, nullptr, true, 0, 0);
    auto *inPopup = new Recorder;
    popup.insertChild(inPopup);
    popup.show();
    // Until the popup is the key window, an injected key could still go to the desktop.
    QTRY_COMPARE(zApp()->keyWindow(), &popup);

    sendPlatform("key(int,int,int)", ints({ 0x31, 1, 0 }));
    QTRY_COMPARE(inPopup->keys.size(), 1);
    QCOMPARE(inPopup->keys.first().key, int(Qt::Key_1));

    // A cancel key the focus widget leaves goes up to the popup and closes it; then the
    // desktop has the keys again.
    sendPlatform("key(int,int,int)", ints({ 0x1031, 1, 0 }));
    QTRY_VERIFY(!popup.isVisible());
    // The digit and the cancel key: the recorder saw both, although only the popup acted on the
    // second.
    QCOMPARE(inPopup->keys.size(), 2);
    sendPlatform("key(int,int,int)", ints({ 0x32, 1, 0 }));
    QTRY_COMPARE(m_desktop->recorder->keys.size(), 1);
    QCOMPARE(m_desktop->recorder->keys.first().key, int(Qt::Key_2));
    // Still 2, so the closed popup received nothing of the later key.
    QCOMPARE(inPopup->keys.size(), 2);
}

void TestZApplicationWidgets::screenshotShowsPopupOverDesktop()
{
    ScreenReply reply;
    reply.ask();
    QTRY_COMPARE(reply.spy.size(), 1);
    QCOMPARE(reply.spy.at(0).at(0).toByteArray(), QByteArray("screen(QByteArray)"));
    const QImage plain = reply.picture(0);
    QCOMPARE(plain.size(), QSize(240, 320));
    // This point lies above the recorder, on the plain red of the desktop.
    QCOMPARE(plain.pixelColor(120, 10), QColor(Qt::red));

    ZPopup popup(0, nullptr, nullptr, true, 0, 0);
    popup.setTitle(QStringLiteral("Profile"));
    popup.setInstructText(QStringLiteral("Choose one"));
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    reply.ask();
    QTRY_COMPARE(reply.spy.size(), 2);
    const QImage shot = reply.picture(1);
    QCOMPARE(shot.size(), QSize(240, 320));
    // Above the box the desktop shows dimmed; in the box, the popup's own colour.
    const QColor dimmed = shot.pixelColor(120, 10);
    // Pure red has a red value of 255. Below 200 but above 0 means that it was darkened and not
    // covered, and the low green shows that it is still the desktop's colour.
    QVERIFY2(
        dimmed.red() > 0 && dimmed.red() < 200 && dimmed.green() < 20, qPrintable(dimmed.name()));
    const QColor box = shot.pixelColor(120, 320 - 30 - 12);
    QVERIFY2(box != dimmed && box != QColor(Qt::red), qPrintable(box.name()));
}

void TestZApplicationWidgets::screenshotStacksWindowsInOrder()
{
    // A full-screen window placed elsewhere by the PC still covers the phone's screen.
    QWidget dialog;
    dialog.setFixedSize(240, 320);
    dialog.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    dialog.setPalette(palette);
    // The window's position is away from the desktop's, yet the picture must show it from the
    // corner, so its green is expected at (120, 160).
    dialog.move(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A small window at a place of its own, seen from the desktop's corner.
    QWidget note;
    note.setFixedSize(20, 20);
    note.setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Qt::blue);
    note.setPalette(palette);
    // At 20 by 20 the note covers x 200 to 219 and y 40 to 59 of the picture. So (210, 50) is
    // inside it, and (190, 50) beside it shows the dialog.
    note.move(m_desktop->mapToGlobal(QPoint(200, 40)));
    note.show();
    QVERIFY(QTest::qWaitForWindowExposed(&note));

    QImage shot = zApp()->grabScreen();
    QCOMPARE(shot.pixelColor(120, 160), QColor(Qt::green));
    QCOMPARE(shot.pixelColor(210, 50), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(190, 50), QColor(Qt::green));

    // Activated again, the dialog comes back over the small window.
    dialog.activateWindow();
    // Activation may take a moment, and the stacking in the picture depends on it.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    shot = zApp()->grabScreen();
    QCOMPARE(shot.pixelColor(210, 50), QColor(Qt::green));
}

void TestZApplicationWidgets::requestsWaitForAWindow()
{
    // As while the program starts: nothing of it on screen yet.
    m_desktop->hide();
    // A second listener on the platform channel. Once it has counted two messages, both requests
    // have been delivered, and the empty lists checked next show that they were held back and not
    // merely late.
    QCopChannel marker(zApp()->getPlatformChannelName());
    QSignalSpy delivered(&marker, &QCopChannel::received);
    ScreenReply reply;
    sendPlatform("key(int,int,int)", ints({ 0x35, 1, 0 }));
    reply.ask();
    QTRY_COMPARE(delivered.size(), 2);
    QVERIFY(m_desktop->recorder->keys.isEmpty());
    QVERIFY(reply.spy.isEmpty());

    m_desktop->show();
    // The key was sent before the picture was asked for, so it has been handled by the time the
    // reply is here and can be checked without waiting.
    QTRY_COMPARE(reply.spy.size(), 1);
    QCOMPARE(m_desktop->recorder->keys.size(), 1);
    QCOMPARE(m_desktop->recorder->keys.first().key, int(Qt::Key_5));
    QCOMPARE(reply.picture(0).pixelColor(120, 10), QColor(Qt::red));
    // The bytes on the bus are the screen, pixel for pixel.
    QCOMPARE(reply.picture(0).convertToFormat(QImage::Format_RGB32), zApp()->grabScreen());
}

// "%1" stands for the temporary directory, which is filled in by the test itself: these rows are
// built before init() has made the directory.
void TestZApplicationWidgets::screenRequestsWriteNoFile_data()
{
    QTest::addColumn<QByteArray>("msg");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("warning");
    // The old request named a file for the program to write: nothing is written now.
    QTest::newRow("a path to write") << QByteArray("screenshot(QString)") << "%1/shot.png"
                                     << "writes no file";
    QTest::newRow("a path as reply channel") << QByteArray("grabScreen(QString)") << "%1/shot.png"
                                             << "goes only to a channel";
    QTest::newRow("another program's channel")
        << QByteArray("grabScreen(QString)") << "EZX/Application/Sorbenix"
        << "goes only to a channel";
    QTest::newRow("empty reply channel") << QByteArray("grabScreen(QString)") << ""
                                         << "goes only to a channel";
    // The prefix is the right one here. Only the length, 11 + 300 = 311 characters, makes the name
    // unacceptable.
    QTest::newRow("reply channel too long")
        << QByteArray("grabScreen(QString)") << "EZX/Screen/" + QString(300, QLatin1Char('x'))
        << "goes only to a channel";
}

void TestZApplicationWidgets::screenRequestsWriteNoFile()
{
    QFETCH(QByteArray, msg);
    QFETCH(QString, argument);
    QFETCH(QString, warning);
    // Listens in the place of the other program, to show that no picture is sent to it.
    QCopChannel other(QStringLiteral("EZX/Application/Sorbenix"));
    QSignalSpy toOther(&other, &QCopChannel::received);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // Only arguments with a "%1" go through arg(), which would print a warning of its own for the
    // others.
    sendPlatform(msg,
        stringData(
            argument.contains(QLatin1String("%1")) ? argument.arg(m_root->path()) : argument));
    // The marker key arrives after the request was handled.
    sendPlatform("key(int,int,int)", ints({ 0x23, 1, 0 }));
    QTRY_COMPARE(m_desktop->recorder->keys.size(), 1);
    QVERIFY(!QFile::exists(m_root->filePath(QStringLiteral("shot.png"))));
    QVERIFY(toOther.isEmpty());
}

void TestZApplicationWidgets::voiceKeyIsBroadcastNotDelivered_data()
{
    QTest::addColumn<bool>("fromKeyboard");
    QTest::newRow("PC keyboard") << true;
    QTest::newRow("simulator") << false;
}

void TestZApplicationWidgets::voiceKeyIsBroadcastNotDelivered()
{
    QFETCH(bool, fromKeyboard);
    QCopChannel hardKeys(QString::fromLatin1(Ezx::Wire::HardKeyChannel));
    QSignalSpy broadcast(&hardKeys, &QCopChannel::received);
    // The keys go to the native window and not to a widget, so that they take the application's
    // path for keyboard input.
    QWindow *window = m_desktop->windowHandle();
    QVERIFY(window);
    if (fromKeyboard) {
        QTest::keyPress(window, Qt::Key_F6);
        // A held key repeats; the phone's broadcast does not.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(window, &repeat);
        QTest::keyRelease(window, Qt::Key_F6);
    } else {
        sendPlatform("key(int,int,int)", ints({ 0x1035, 1, 0 }));
        sendPlatform("key(int,int,int)", ints({ 0x1035, 1, 1 }));
        sendPlatform("key(int,int,int)", ints({ 0x1035, 0, 0 }));
    }
    // Three events went in, press, repeat and release, but only the press and the release are
    // broadcast, as 0x1035 with state 1 and then 0. Both sources must give the same messages.
    QTRY_COMPARE(broadcast.size(), 2);
    QCOMPARE(broadcast.at(0).at(0).toByteArray(), QByteArray("keyMsg(int,int)"));
    QCOMPARE(broadcast.at(0).at(1).toByteArray(), ints({ 0x1035, 1 }));
    QCOMPARE(broadcast.at(1).at(1).toByteArray(), ints({ 0x1035, 0 }));

    sendPlatform("key(int,int,int)", ints({ 0x23, 1, 0 }));
    // The marker is the only key recorded, so none of the voice key's events got to the focus
    // widget.
    QTRY_COMPARE(m_desktop->recorder->keys.size(), 1);
    QCOMPARE(m_desktop->recorder->keys.first().key, int(Qt::Key_NumberSign));
    QCOMPARE(broadcast.size(), 2);
}

void TestZApplicationWidgets::escapeIsTheSecondCancel()
{
    // The key events are sent directly and handled before keyClick() returns, so the list can be
    // compared at once. Both press and release arrive as the cancel key, without any text.
    QTest::keyClick(m_desktop->windowHandle(), Qt::Key_Escape);
    const QList<Key> expected { { QEvent::KeyPress, Ezx::Keys::Cancel, QString(), false },
        { QEvent::KeyRelease, Ezx::Keys::Cancel, QString(), false } };
    QCOMPARE(m_desktop->recorder->keys, expected);

    ZPopup popup(0, nullptr, nullptr, true, 0, 0);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QTest::keyClick(popup.windowHandle(), Qt::Key_Escape);
    // The translated key must also act as a cancel key does: it closes the popup and leaves
    // Rejected as the result.
    QVERIFY(!popup.isVisible());
    QCOMPARE(popup.result(), int(QDialog::Rejected));
}

int main(int argc, char **argv)
{
    // Set before the application object is built, so that the name is already there for its
    // constructor. It is the same name that ScreenReply uses for its channel.
    qputenv("EZX_APP_NAME", testerName().toUtf8());
    ZApplication app(argc, argv);
    TestZApplicationWidgets test;
    return TestMain::exec(&test, argc, argv);
}

#include "tst_zapplication_widgets.moc"
