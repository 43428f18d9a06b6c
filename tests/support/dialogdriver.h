#pragma once
// Drives the program's modal windows from a test. A dialog's exec() waits in a loop of its
// own, so what the user would do in it is scheduled before exec() is called: whenShown<T>()
// runs a step once a window of type T is on screen, from inside that loop.
//
// Keys go the phone's way, through the application object to the window that takes them.

#include "phonekeys.h"
#include "zapplication.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace DialogDriver {

// The topmost visible window of type T (a dialog or popup), or nullptr.
template<typename T> T *shown()
{
    T *found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            found = t;
    }
    return found;
}

// Runs step on the first window of type T that is shown within timeoutMs. When none comes,
// the step is not run and every modal window is closed, so that the test fails instead of
// waiting for ever.
template<typename T> void whenShown(std::function<void(T *)> step, int timeoutMs = 5000)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    auto waited = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (T *window = shown<T>()) {
            timer->stop();
            timer->deleteLater();
            QPointer<QWidget> guard(window);
            step(window);
            // A check that failed in the step left the window open: close it, so that the
            // exec() behind it returns and the test reports instead of waiting.
            if (QTest::currentTestFailed() && guard && guard->isVisible())
                guard->close();
            return;
        }
        *waited += timer->interval();
        if (*waited < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        qWarning("DialogDriver: no %s came up", T::staticMetaObject.className());
        for (int i = 0; i < 10; ++i) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
}

// Runs action and tells whether a window of type T came up meanwhile (it is closed at once, so
// that the action can end).
template<typename T> bool cameUp(const std::function<void()> &action)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (T *window = shown<T>()) {
            seen = true;
            window->close();
        }
    });
    poll.start();
    action();
    return seen;
}

// A phone key pressed and released, as the keyboard gives it. The press may close the last
// window, and the release then finds none to take it.
inline void press(int qtKey)
{
    auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    QVERIFY(app->injectKey(Ezx::Keys::toQt2(qtKey), true, false));
    if (app->keyWindow())
        app->injectKey(Ezx::Keys::toQt2(qtKey), false, false);
}

} // namespace DialogDriver
