#pragma once
// The window server on the message bus, channel "EZX/WindowServer": a screenshot of the
// composed screen, a key typed on the phone's keypad, raising a program. It tells the platform
// which program is in front through the phone state (Front), so the simulator and its verbs
// speak to that program.

#include <QHash>
#include <QObject>
#include <QString>

class QCopChannel;

namespace Sim {

class PhoneCompositor;
class ScreenWindow;

class ScreenService : public QObject
{
    Q_OBJECT
public:
    ScreenService(PhoneCompositor *compositor, ScreenWindow *window, QObject *parent = nullptr);
    ~ScreenService() override;

    // Joins the bus: once its channel is registered, the window server is ready.
    void listen();

private:
    void received(const QByteArray &msg, const QByteArray &data);
    void frontChanged(const QString &name);
    void keyForFront(int qt2Key, bool press, bool autoRepeat);
    void typeKey(int qt2Key, bool press, bool autoRepeat);
    void sendScreen(const QString &replyChannel);

    PhoneCompositor *m_compositor;
    ScreenWindow *m_window;
    QCopChannel *m_channel = nullptr;
    // Keys held down (Qt 2 code) and the program that got their press.
    QHash<int, QString> m_pressedIn;
};

} // namespace Sim
