/*
 * Serves the phone's programs as Wayland clients and keeps their windows in one list, bottom
 * first, from which the front program, the keyboard focus and the composed picture are derived. A
 * change of the list, of whether a window has content, or of an application name goes through
 * restack(), which updates focus and front and asks for a repaint; a mere redraw asks for the
 * repaint alone. The screen window answers with frameStarted(), composedScreen() and
 * framePresented(), in that order. The socket's name has to be set before start().
 */
#include "phonecompositor.h"

#include "screenmetrics.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QWaylandBufferRef>
#include <QWaylandOutput>
#include <QWaylandSeat>
#include <QWaylandSurface>
#include <QWaylandView>
#include <QWaylandXdgDecorationManagerV1>
#include <QWaylandXdgShell>
#include <QWindow>

Q_LOGGING_CATEGORY(lcScreen, "ezx.screen", QtInfoMsg)

namespace Sim {

namespace {

// One size for the output's mode, the size asked of each window and the composed picture; they
// have to agree.
const QSize PhoneSize(Ezx::Screen::Width, Ezx::Screen::Height);
// The output's refresh rate in mHz, as a phone's display.
constexpr int RefreshMilliHertz = 60000;

} // namespace

// Only remembers the window. The socket opens in start(), which leaves room to set its name in
// between.
PhoneCompositor::PhoneCompositor(QWindow *window, QObject *parent)
    : QWaylandCompositor(parent)
    , m_window(window)
{
}

// The views have no parent: the entries of m_windows own them, and those still open are deleted
// here.
PhoneCompositor::~PhoneCompositor()
{
    for (Window &w : m_windows)
        delete w.view;
}

void PhoneCompositor::start()
{
    m_output = new QWaylandOutput(this, m_window);
    const QWaylandOutputMode mode(PhoneSize, RefreshMilliHertz);
    // setCurrentMode() below accepts only a mode that was added before.
    m_output->addMode(mode, true);
    // Buffers in shared memory only: no OpenGL, on any platform.
    setUseHardwareIntegrationExtension(false);
    // The hardware integration setting is read while the compositor is created, so it has to be
    // made before this call.
    QWaylandCompositor::create();
    m_output->setCurrentMode(mode);
    m_output->setManufacturer(QStringLiteral("Sorbenix"));
    m_output->setModel(QStringLiteral("phone screen"));

    // Held keys repeat where they come from (the PC keyboard, the bus), not in the clients.
    defaultSeat()->keyboard()->setRepeatRate(0);

    m_shell = new QWaylandXdgShell(this);
    connect(m_shell, &QWaylandXdgShell::toplevelCreated, this, &PhoneCompositor::toplevelCreated);
    // The phone draws no frames around its windows, and neither do its programs.
    auto *decorations = new QWaylandXdgDecorationManagerV1;
    // Made without a parent, so it has to be told its compositor before initialize() registers it
    // there.
    decorations->setExtensionContainer(this);
    // Server-side means that the clients leave the frames to this server, and composedScreen()
    // paints none.
    decorations->setPreferredMode(QWaylandXdgToplevel::ServerSideDecoration);
    decorations->initialize();
}

// A new window goes to the top of the list but comes to the front only once it has content; until
// then the one below stays in front.
void PhoneCompositor::toplevelCreated(QWaylandXdgToplevel *toplevel, QWaylandXdgSurface *xdgSurface)
{
    QWaylandSurface *surface = xdgSurface->surface();
    Window window;
    window.surface = surface;
    window.toplevel = toplevel;
    window.view = new QWaylandView;
    window.view->setSurface(surface);
    window.view->setOutput(m_output);
    // A client names itself after it has made its window, so this is usually still empty; the
    // appIdChanged handler below fills it in.
    window.app = appOf(toplevel);
    m_windows.append(window);
    toplevel->sendFullscreen(PhoneSize);

    // Gaining or losing content can change which window is in front, so it restacks; a new picture
    // in a window that already shows only needs a repaint.
    connect(surface, &QWaylandSurface::hasContentChanged, this, &PhoneCompositor::restack);
    connect(surface, &QWaylandSurface::redraw, this, &PhoneCompositor::screenChanged);
    connect(surface, &QWaylandSurface::surfaceDestroyed, this,
        [this, surface] { surfaceGone(surface); });
    // Both ends of a window may be reported, in either order. The second call finds no entry left,
    // and the captured pointer is only compared, never followed.
    connect(xdgSurface, &QObject::destroyed, this, [this, surface] { surfaceGone(surface); });
    // Searches by toplevel instead of keeping an index or a reference, since raise() and
    // surfaceGone() move the entries.
    connect(toplevel, &QWaylandXdgToplevel::appIdChanged, this, [this, toplevel] {
        for (Window &w : m_windows) {
            if (w.toplevel == toplevel)
                w.app = appOf(toplevel);
        }
        restack();
    });
    qCDebug(lcScreen) << "window of" << window.app;
    restack();
}

void PhoneCompositor::surfaceGone(QWaylandSurface *surface)
{
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (qsizetype i = m_windows.size() - 1; i >= 0; --i) {
        Window &w = m_windows[i];
        if (w.surface == surface || !w.surface || !w.toplevel) {
            delete w.view;
            m_windows.removeAt(i);
        }
    }
    restack();
}

QString PhoneCompositor::appOf(QWaylandXdgToplevel *toplevel)
{
    // The phone's programs name themselves (ZApplication); Qt names others by their program.
    return toplevel ? toplevel->appId() : QString();
}

// The pointer leads into m_windows and holds only until that list changes.
const PhoneCompositor::Window *PhoneCompositor::frontWindow() const
{
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it) {
        if (it->surface && it->surface->hasContent())
            return &*it;
    }
    return nullptr;
}

void PhoneCompositor::restack()
{
    const Window *top = frontWindow();
    QWaylandSurface *focus = top ? top->surface.data() : nullptr;
    // Set only on a real change, so a client does not lose and regain the focus at each restack.
    if (focus != m_focus) {
        m_focus = focus;
        defaultSeat()->setKeyboardFocus(focus);
    }
    // Compares names, not windows: going from one window of a program to another moves the focus
    // but sends no frontChanged.
    const QString name = top ? top->app : QString();
    if (name != m_front) {
        m_front = name;
        qCDebug(lcScreen) << "in front:" << name;
        Q_EMIT frontChanged(name);
    }
    Q_EMIT screenChanged();
}

QImage PhoneCompositor::composedScreen()
{
    QImage screen(PhoneSize, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QList<QImage> pictures;
    // Collects from the top down and stops at the first opaque window of full size. With A at the
    // bottom, B opaque and C with alpha on top, it takes C, then B, and paints B, C; A is not
    // looked at.
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it) {
        if (!it->surface || !it->surface->hasContent())
            continue;
        // Makes the client's latest buffer the current one; without it the view would go on giving
        // the old picture.
        it->view->advance();
        const QWaylandBufferRef buffer = it->view->currentBuffer();
        if (!buffer.hasBuffer() || !buffer.isSharedMemory())
            continue;
        const QImage picture = buffer.image();
        pictures.prepend(picture);
        // A window that covers the screen hides everything under it.
        if (!picture.hasAlphaChannel() && picture.width() >= PhoneSize.width()
            && picture.height() >= PhoneSize.height())
            break;
    }
    QPainter painter(&screen);
    for (const QImage &picture : std::as_const(pictures))
        painter.drawImage(0, 0, picture);
    return screen;
}

QString PhoneCompositor::front() const
{
    return m_front;
}

bool PhoneCompositor::raise(const QString &name)
{
    for (qsizetype i = m_windows.size() - 1; i >= 0; --i) {
        if (m_windows.at(i).app == name && m_windows.at(i).surface
            && m_windows.at(i).surface->hasContent()) {
            // The end of the list is the top. The other windows keep their order, and a window
            // already on top still gives true.
            m_windows.move(i, m_windows.size() - 1);
            restack();
            return true;
        }
    }
    return false;
}

void PhoneCompositor::sendKey(QKeyEvent *event)
{
    QWaylandSeat *seat = defaultSeat();
    // A PC keyboard gives its key's scan code; VNC gives none, and not every key has one.
    if (!m_focus
        || (event->nativeScanCode() == 0 && seat->keyboard()->keyToScanCode(event->key()) == 0))
        return;
    seat->sendFullKeyEvent(event);
}

void PhoneCompositor::sendMouse(QEvent::Type type, const QPointF &at, Qt::MouseButton button)
{
    const Window *top = frontWindow();
    if (!top)
        return;
    QWaylandSeat *seat = defaultSeat();
    // Windows lie at the screen's origin, so the position in the window and on the screen is the
    // same. The move comes first so that a press or release happens at the right place.
    seat->sendMouseMoveEvent(top->view, at, at);
    if (type == QEvent::MouseButtonPress)
        seat->sendMousePressEvent(button);
    else if (type == QEvent::MouseButtonRelease)
        seat->sendMouseReleaseEvent(button);
}

void PhoneCompositor::frameStarted()
{
    m_output->frameStarted();
}

void PhoneCompositor::framePresented()
{
    m_output->sendFrameCallbacks();
}

} // namespace Sim
