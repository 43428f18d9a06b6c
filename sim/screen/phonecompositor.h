#pragma once
// The phone's window server: a Wayland compositor whose clients are the idle screen and the
// phone's programs. Every window is the whole 240 x 320 screen, as on the phone; the newest
// one that shows is in front, takes the keys, and is what the screen shows. It paints the
// clients' shared-memory buffers with QPainter, so it needs no OpenGL.

#include <QEvent>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWaylandCompositor>

class QKeyEvent;
class QWaylandOutput;
class QWaylandSurface;
class QWaylandView;
class QWaylandXdgShell;
class QWaylandXdgSurface;
class QWaylandXdgToplevel;
class QWindow;

namespace Sim {

class PhoneCompositor : public QWaylandCompositor
{
    Q_OBJECT
public:
    explicit PhoneCompositor(QWindow *window, QObject *parent = nullptr);
    ~PhoneCompositor() override;

    // Opens the socket (WAYLAND_DISPLAY of the clients) and starts serving.
    void start();

    // What the phone shows now: the windows from the top one that covers the screen upwards.
    QImage composedScreen();
    // The program in front, by its application name; empty while no window shows.
    QString front() const;
    // Brings the newest window of the program called name to the front; false when it has none.
    bool raise(const QString &name);
    // A key of the PC keyboard that is none of the phone's, through the Wayland keyboard to
    // the window in front; one that no key of the key map gives is dropped.
    void sendKey(QKeyEvent *event);
    // The mouse on the screen, in phone pixels, for the window in front.
    void sendMouse(QEvent::Type type, const QPointF &at, Qt::MouseButton button);
    // Before and after a frame is composed: every client that drew for it may draw the next.
    void frameStarted();
    void framePresented();

Q_SIGNALS:
    // Something that shows changed; the screen repaints.
    void screenChanged();
    // Another program came to the front (empty: none).
    void frontChanged(const QString &name);

private:
    struct Window
    {
        QPointer<QWaylandSurface> surface;
        QPointer<QWaylandXdgToplevel> toplevel;
        QWaylandView *view = nullptr;
        QString app;
    };

    void toplevelCreated(QWaylandXdgToplevel *toplevel, QWaylandXdgSurface *xdgSurface);
    void surfaceGone(QWaylandSurface *surface);
    void restack();
    static QString appOf(QWaylandXdgToplevel *toplevel);
    const Window *frontWindow() const;

    QWindow *m_window;
    QWaylandOutput *m_output = nullptr;
    QWaylandXdgShell *m_shell = nullptr;
    // Bottom first; only windows with a picture count.
    QList<Window> m_windows;
    QPointer<QWaylandSurface> m_focus;
    QString m_front;
};

} // namespace Sim
