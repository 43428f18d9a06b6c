#pragma once
// The window that shows the phone's composed screen on the platform the window server runs on
// (a window of the PC's desktop, Qt's VNC server, a framebuffer, off-screen), zoomed when
// asked. It takes that platform's keyboard and mouse as the phone's keypad and touch.

#include <QImage>
#include <QRasterWindow>

namespace Sim {

class PhoneCompositor;

class ScreenWindow : public QRasterWindow
{
    Q_OBJECT
public:
    explicit ScreenWindow(qreal zoom, QWindow *parent = nullptr);

    void setCompositor(PhoneCompositor *compositor);
    // What the screen shows now, 240 x 320.
    QImage frame() const { return m_frame; }
    // A key typed on the keypad: as from the window's own keyboard.
    void typeKey(QKeyEvent *event);

Q_SIGNALS:
    // A phone key (its Qt 2 code) for the program in front.
    void keyForFront(int qt2Key, bool press, bool autoRepeat);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void scheduleFrame();
    void composeFrame();
    void forwardMouse(QMouseEvent *event);

    PhoneCompositor *m_compositor = nullptr;
    qreal m_zoom;
    QImage m_frame;
    bool m_framePending = false;
};

} // namespace Sim
