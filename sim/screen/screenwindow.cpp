#include "screenwindow.h"

#include "phonecompositor.h"
#include "phonekeys.h"
#include "screenmetrics.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

Q_LOGGING_CATEGORY(lcKeys, "ezx.screen.keys", QtInfoMsg)

namespace Sim {

ScreenWindow::ScreenWindow(qreal zoom, QWindow *parent)
    : QRasterWindow(parent)
    , m_zoom(zoom)
    , m_frame(Ezx::Screen::Width, Ezx::Screen::Height, QImage::Format_RGB32)
{
    m_frame.fill(Qt::black);
    const QSize size = QSize(Ezx::Screen::Width, Ezx::Screen::Height) * zoom;
    resize(size);
    setMinimumSize(size);
    setMaximumSize(size);
    setTitle(QStringLiteral("Sorbenix phone"));
}

void ScreenWindow::setCompositor(PhoneCompositor *compositor)
{
    m_compositor = compositor;
    connect(compositor, &PhoneCompositor::screenChanged, this, &ScreenWindow::scheduleFrame);
}

void ScreenWindow::typeKey(QKeyEvent *event)
{
    qCDebug(lcKeys) << "key" << Qt::hex << event->key() << event->text()
                    << event->nativeVirtualKey() << event->type() << event->isAutoRepeat();
    // The phone's keys take the platform's key channel, in order and with their repeats, as
    // the phone's window server hands them to the program in front; other keys go as they are.
    const int qt2 = Ezx::Keys::toQt2(event->key());
    if (qt2 != Ezx::Keys::Qt2Unknown && qt2 != 0)
        Q_EMIT keyForFront(qt2, event->type() == QEvent::KeyPress, event->isAutoRepeat());
    else if (m_compositor)
        m_compositor->sendKey(event);
}

void ScreenWindow::scheduleFrame()
{
    // Every client that drew since the last frame shows in the next one, once.
    if (m_framePending)
        return;
    m_framePending = true;
    QTimer::singleShot(0, this, &ScreenWindow::composeFrame);
}

void ScreenWindow::composeFrame()
{
    m_framePending = false;
    if (!m_compositor)
        return;
    m_compositor->frameStarted();
    m_frame = m_compositor->composedScreen();
    update();
    // The clients draw their next picture now, not when a platform that never exposes the
    // window (a VNC server without a viewer) would have painted this one.
    m_compositor->framePresented();
}

void ScreenWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_zoom != 1.0)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_frame.size()) * m_zoom), m_frame);
}

void ScreenWindow::keyPressEvent(QKeyEvent *event)
{
    typeKey(event);
}

void ScreenWindow::keyReleaseEvent(QKeyEvent *event)
{
    typeKey(event);
}

void ScreenWindow::forwardMouse(QMouseEvent *event)
{
    if (m_compositor)
        m_compositor->sendMouse(event->type(), event->position() / m_zoom, event->button());
}

void ScreenWindow::mousePressEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void ScreenWindow::mouseReleaseEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void ScreenWindow::mouseMoveEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

} // namespace Sim
