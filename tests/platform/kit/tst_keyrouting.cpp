// Each key reaches each handler once: the focused child first, then its window when the child
// ignores it, whether the key comes from the keyboard, from the platform or is sent to the window.

#include "kittestmain.h"
#include "phonekeys.h"
#include "zkbmainwidget.h"
#include "zpopup.h"

#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace {

// Takes Key_Up, ignores every other key; counts the presses of each.
class Child : public QWidget
{
public:
    explicit Child(QWidget *parent)
        : QWidget(parent)
    {
        // StrongFocus lets the child take focus by tab or click as well as through setFocus().
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(20, 20);
    }
    QList<int> presses;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        presses << e->key();
        // A key event reaches a handler already accepted, so ignoring must be explicit. Key_Down
        // is recorded and then cleared, which makes Qt offer it to the parent; Key_Up stays
        // accepted and stops here.
        e->setAccepted(e->key() == Qt::Key_Up);
    }
};

class MainWindow : public ZKbMainWidget
{
public:
    MainWindow()
        : ZKbMainWidget(2, nullptr, "ZMainWidget", 1)
    {
    }
    QList<int> presses;

protected:
    // The base handler is not called and the event stays accepted, so a key that arrives here goes
    // no further.
    void keyPressEvent(QKeyEvent *e) override { presses << e->key(); }
};

class Popup : public ZPopup
{
public:
    QList<int> presses;

protected:
    void keyPressEvent(QKeyEvent *e) override { presses << e->key(); }
};

} // namespace

class TestKeyRouting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyReachesEachHandlerOnce_data();
    void keyReachesEachHandlerOnce();
};

void TestKeyRouting::keyReachesEachHandlerOnce_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("childSees");
    QTest::addColumn<int>("windowSees");
    // Two windows, three deliveries and two keys give 12 rows. The expected counts depend on the
    // key alone: Key_Down gives 1 and 1, Key_Up gives 1 and 0.
    for (const char *window : { "main window", "popup" }) {
        for (const char *delivery : { "sent to the window", "keyboard", "platform" }) {
            QTest::addRow("%s, %s, ignored key", window, delivery)
                << window << delivery << int(Qt::Key_Down) << 1 << 1;
            QTest::addRow("%s, %s, taken key", window, delivery)
                << window << delivery << int(Qt::Key_Up) << 1 << 0;
        }
    }
}

void TestKeyRouting::keyReachesEachHandlerOnce()
{
    QFETCH(QString, window);
    QFETCH(QString, delivery);
    QFETCH(int, key);
    QFETCH(int, childSees);
    QFETCH(int, windowSees);

    // Both owners live at function scope because windowPresses points into whichever window is
    // made, and is still read in the last line.
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<Popup> popup;
    QWidget *shown = nullptr;
    Child *child = nullptr;
    QList<int> *windowPresses = nullptr;
    if (window == QLatin1String("main window")) {
        main = std::make_unique<MainWindow>();
        child = new Child(main.get());
        main->setContentWidget(child);
        shown = main.get();
        windowPresses = &main->presses;
    } else {
        popup = std::make_unique<Popup>();
        child = new Child(popup.get());
        popup->insertChild(child);
        shown = popup.get();
        windowPresses = &popup->presses;
    }
    // The cast holds only because KIT_TEST_MAIN creates a ZApplication.
    static_cast<ZApplication *>(QCoreApplication::instance())->showMainWidget(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    child->setFocus();
    // Without this check, a child that never got the focus would look like a routing error further
    // down.
    QCOMPARE(shown->focusWidget(), child);

    if (delivery == QLatin1String("sent to the window")) {
        // The key goes to the window, not to the child; the application object must bring it to
        // the focus widget.
        QTest::keyClick(shown, Qt::Key(key));
    } else if (delivery == QLatin1String("keyboard")) {
        // Sending to the QWindow makes Qt choose the receiving widget, as it does for real key
        // input. The handle exists because the window has been shown.
        QTest::keyClick(shown->windowHandle(), Qt::Key(key));
    } else {
        auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
        QVERIFY(app->injectKey(Ezx::Keys::toQt2(key), true, false));
        QVERIFY(app->injectKey(Ezx::Keys::toQt2(key), false, false));
    }

    // QList<int>(n, key) holds n copies of the key, and none for 0. Comparing whole lists catches
    // a second delivery, such as two Key_Down entries where one is expected, as well as a wrong
    // key.
    QCOMPARE(child->presses, QList<int>(childSees, key));
    QCOMPARE(*windowPresses, QList<int>(windowSees, key));
}

KIT_TEST_MAIN(TestKeyRouting)

#include "tst_keyrouting.moc"
