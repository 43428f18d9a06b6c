#pragma once
// The platform application object. It listens on its own channel ("EZX/Application/" + name)
// from construction on, where quit() ends its event loop, and on "EZX/Platform/" + name, where
// the simulator speaks to it: it injects the phone's keys, saves what the screen shows and
// passes on the platform's events (keypadLockChanged(int) redraws the windows the platform's
// lock screen covered). A picture of the screen goes back on the bus as the PNG's bytes, to the
// reply channel the request names: no bus request makes it write a file. Keys and screenshots that
// come before the program shows a window wait until it does. When one of its windows goes, the
// topmost window left takes the keys again, as the phone's window manager gives them back.
//
// Like the phone's keyboard driver, it keeps the voice key (F6) from ever arriving as a key:
// the key becomes a "/hardkey/bc" broadcast. Escape typed on a PC keyboard is the phone's
// second cancel key (Key_F23).

#include <QApplication>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QCopChannel;
class QKeyEvent;

class ZApplication : public QApplication
{
    Q_OBJECT
public:
    enum Type { Tty, GuiClient, GuiServer };

    ZApplication(int &argc, char **argv, Type type = GuiClient);
    ~ZApplication() override;

    // EZX_APP_NAME, or the executable's name with its first letter in capitals.
    static QString appNameFor(const QString &argv0);

    QString getAppChannelName() const;
    QString getPlatformChannelName() const;

    // Runs the event loop. Called while the loop already runs, it returns at once.
    int exec();

    void showMainWidget(QWidget *widget);
    QWidget *mainWidget() const { return m_mainWidget; }

    // The window that takes the keys: the active popup, else the topmost window of the program
    // on screen, else the main widget's window.
    QWidget *keyWindow() const;
    // Whether a window of the program is on screen above window (its popups included).
    bool hasWindowAbove(const QWidget *window) const;
    // A phone key (Qt 2 code) as the keyboard gives it to the key window's focus widget, now or,
    // while that window's handler runs, once it has returned. False when the code is no key or
    // nothing can take it.
    bool injectKey(int qt2Key, bool press, bool autoRepeat);

    // The most keys handled inside one another so far (a key whose handler opened a dialog
    // that took the next key is two).
    int deepestKeyNesting() const { return m_deepestNesting; }

    // What the phone shows, 240 x 320: the main window with every visible window above it in
    // stacking order.
    QImage grabScreen() const;
    // grabScreen() as PNG bytes.
    QByteArray screenPng() const;

    // A key sent to a window goes to the window's focus widget first (Ezx::KeyRouting).
    bool notify(QObject *receiver, QEvent *event) override;

Q_SIGNALS:
    void sliderStatusChanged(int);
    void askReturnToIdle(int);
    void signalThemeChange();
    void signalLanguageChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void platformMessage(const QByteArray &msg, const QByteArray &data);

private:
    // A key or a screen request that waits for its turn.
    struct Request
    {
        bool isKey = true;
        QEvent::Type type = QEvent::KeyPress;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat = false;
        QString replyChannel; // a screen request's
    };

    bool hasScreen() const;
    // A key from the bus: always through the queue.
    void queueKey(int qt2Key, bool press, bool autoRepeat);
    std::optional<Request> keyRequest(int qt2Key, bool press, bool autoRepeat) const;
    // Handles the request now when nothing waits before it and its window is free, otherwise
    // queues it.
    void route(const Request &request);
    void enqueue(const Request &request);
    // Whether a key for the window must wait: the window's handler of a key runs.
    bool mustWait(const QWidget *window) const;
    void deliverKey(QWidget *window, const Request &key);
    void sendScreen(const QString &replyChannel) const;
    void postDrain();
    void drain();
    void giveKeysBack();
    bool filterPhoneKey(QObject *watched, QKeyEvent *key);
    void noteRaised(QWidget *window);
    QList<QWidget *> stackedWindows() const;
    QWidget *frontWindow() const;

    QCopChannel *m_appChannel = nullptr;
    QCopChannel *m_platformChannel = nullptr;
    QString m_name;
    QPointer<QWidget> m_mainWidget;
    // Top-level windows, lowest first, as they were last shown or activated.
    QList<QPointer<QWidget>> m_stacking;
    // Requests waiting, in their order.
    QList<Request> m_waiting;
    int m_waitingKeys = 0;
    int m_droppedKeys = 0;
    // The windows whose key handlers run, outermost first.
    QList<QPointer<QWidget>> m_keyHandlers;
    int m_deepestNesting = 0;
    quint64 m_midStepMessages = 0;
    quint64 m_nextMidStepReport = 1;
    bool m_drainPosted = false;
    bool m_focusPosted = false;
    bool m_running = false;
};
