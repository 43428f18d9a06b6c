#include "zapplication.h"

#include "keyrouting.h"
#include "pendingevents.h"
#include "phonekeys.h"
#include "printable.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "screenmetrics.h"
#include "screenpng.h"
#include "wirenames.h"

#include <QDataStream>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcApp, "ezx.application", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKeys, "ezx.keys", QtInfoMsg)

// As a keypad driver's buffer: a person's fastest typing fits (the queue fills only while the
// windows are slower than the keys), and what a flood leaves is at most this much work once it
// ends, which on a slow build (an emulated phone, a sanitizer) still takes well under 2 s.
constexpr int MaxWaitingKeys = 32;
constexpr int MaxWaitingScreens = 16;
// Windows that each took a key inside the handler of the one below; a deeper key waits.
constexpr int MaxKeyNesting = 8;
// Waiting requests handled per turn of the event loop, so that painting goes on.
constexpr int DrainPerTurn = 64;

QString argv0Of(int argc, char **argv)
{
    return argc > 0 && argv && argv[0] ? QString::fromLocal8Bit(argv[0]) : QString();
}

// The text a keyboard gives with the key: the character for printable ASCII codes, letters in
// lower case as without Shift.
QString keyText(int qtKey)
{
    if (qtKey < 0x20 || qtKey > 0x7e)
        return QString();
    return QString(QChar(char16_t(qtKey))).toLower();
}

bool isOnScreen(const QWidget *window)
{
    return window && window->isVisible() && !window->isMinimized()
        && window->windowType() != Qt::Desktop;
}

// What a window shows. Where the platform keeps the window's pixels itself (offscreen, VNC, the
// framebuffer), its backing store as the last paints left it, so a place that was not repainted
// shows as it is; elsewhere the window system's copy may hold other windows, and the window is
// drawn afresh.
QPixmap shown(QWidget *window)
{
    static const bool ownPixels = QStringList { QStringLiteral("offscreen"), QStringLiteral("vnc"),
        QStringLiteral("linuxfb") }
                                      .contains(QGuiApplication::platformName());
    if (ownPixels && window->windowHandle() && window->screen()) {
        const QPixmap pixels = window->screen()->grabWindow(window->winId());
        if (!pixels.isNull())
            return pixels;
    }
    return window->grab();
}

} // namespace

ZApplication::ZApplication(int &argc, char **argv, Type type)
    : QApplication(argc, argv)
    , m_name(appNameFor(argv0Of(argc, argv)))
{
    Q_UNUSED(type);
    // Warnings quote settings files and bus messages: never raw onto the terminal.
    Ezx::installPrintableMessages();
    setApplicationName(m_name);
    // The window server knows a program's windows by this name (their Wayland app id).
    setDesktopFileName(m_name);
    // Both channels exist before any program code runs, so the program finds its own channel
    // registered and the simulator can reach it at once. Asked for together: one wait.
    {
        const QCopChannel::RegistrationBatch registrations;
        m_appChannel = new QCopChannel(getAppChannelName(), this);
        m_platformChannel = new QCopChannel(getPlatformChannelName(), this);
    }
    connect(m_platformChannel, &QCopChannel::received, this, &ZApplication::platformMessage);
    // The platform ends an application with quit() on its own channel (busybox killall, the
    // simulator's app stop), and the program then leaves main() as after its own quit.
    connect(m_appChannel, &QCopChannel::received, this, [](const QByteArray &msg) {
        if (msg == "quit()")
            QCoreApplication::quit();
    });
    installEventFilter(this);
}

ZApplication::~ZApplication()
{
    removeEventFilter(this);
    // Leave the bus while the application object (and with it the bus transport) still works.
    delete m_platformChannel;
    delete m_appChannel;
}

QString ZApplication::appNameFor(const QString &argv0)
{
    const QString fromEnvironment = qEnvironmentVariable("EZX_APP_NAME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString name = QFileInfo(argv0).fileName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QString ZApplication::getAppChannelName() const
{
    return QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_name;
}

QString ZApplication::getPlatformChannelName() const
{
    return QLatin1String(Ezx::Wire::PlatformChannelPrefix) + m_name;
}

int ZApplication::exec()
{
    // The program calls exec() again from slots to return to the desktop; the loop that runs
    // already does that, and nesting one loop per call would grow without bound.
    if (m_running)
        return 0;
    m_running = true;
    const int result = QApplication::exec();
    m_running = false;
    return result;
}

void ZApplication::showMainWidget(QWidget *widget)
{
    m_mainWidget = widget;
    if (!widget)
        return;
    widget->setFixedSize(Ezx::Screen::Width, Ezx::Screen::Height);
    widget->show();
}

QWidget *ZApplication::keyWindow() const
{
    if (QWidget *popup = activePopupWidget())
        return popup;
    if (QWidget *front = frontWindow())
        return front;
    return m_mainWidget ? m_mainWidget->window() : nullptr;
}

QWidget *ZApplication::frontWindow() const
{
    // The windows themselves say what is open: the window system's activation comes later.
    const QList<QWidget *> windows = stackedWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (isOnScreen(*it) && (*it)->windowType() != Qt::ToolTip)
            return *it;
    }
    return nullptr;
}

bool ZApplication::hasWindowAbove(const QWidget *window) const
{
    if (activePopupWidget())
        return true;
    const QWidget *front = frontWindow();
    return front && window && front != window->window();
}

bool ZApplication::injectKey(int qt2Key, bool press, bool autoRepeat)
{
    const std::optional<Request> key = keyRequest(qt2Key, press, autoRepeat);
    if (key)
        route(*key);
    return key.has_value();
}

void ZApplication::queueKey(int qt2Key, bool press, bool autoRepeat)
{
    // Off the bus at once and handled at the pace of the windows: a burst fills the queue, and
    // what does not fit is dropped as a keypad's driver drops it.
    if (const std::optional<Request> key = keyRequest(qt2Key, press, autoRepeat))
        enqueue(*key);
}

std::optional<ZApplication::Request> ZApplication::keyRequest(
    int qt2Key, bool press, bool autoRepeat) const
{
    const int key = Ezx::Keys::fromQt2(qt2Key);
    if (key <= 0 || key == Qt::Key_unknown) {
        qCWarning(lcApp) << "No phone key has the code" << Qt::hex << qt2Key;
        return std::nullopt;
    }
    if (hasScreen() && !keyWindow()) {
        qCWarning(lcApp) << "No window takes the key" << Qt::hex << qt2Key;
        return std::nullopt;
    }
    Request request;
    request.type = press ? QEvent::KeyPress : QEvent::KeyRelease;
    request.key = key;
    request.text = keyText(key);
    request.autoRepeat = autoRepeat;
    return request;
}

bool ZApplication::mustWait(const QWidget *window) const
{
    if (m_keyHandlers.size() >= MaxKeyNesting)
        return true;
    return std::any_of(m_keyHandlers.cbegin(), m_keyHandlers.cend(),
        [window](const QPointer<QWidget> &w) { return w.data() == window; });
}

void ZApplication::route(const Request &request)
{
    if (!m_waiting.isEmpty() || !hasScreen()) {
        enqueue(request);
        return;
    }
    // A picture comes from the event loop, after what its request's delivery left to it (a
    // layout asked for just before).
    if (!request.isKey) {
        enqueue(request);
        return;
    }
    QWidget *window = keyWindow();
    if (!window)
        return;
    if (mustWait(window))
        enqueue(request);
    else
        deliverKey(window, request);
}

void ZApplication::enqueue(const Request &request)
{
    if (request.isKey) {
        if (m_waitingKeys >= MaxWaitingKeys) {
            ++m_droppedKeys;
            return;
        }
        ++m_waitingKeys;
    } else if (m_waiting.size() - m_waitingKeys >= MaxWaitingScreens) {
        qCWarning(lcApp) << "Too many screen requests waiting; dropped one for"
                         << request.replyChannel;
        return;
    }
    m_waiting.append(request);
    qCDebug(lcKeys) << "waits:" << (request.isKey ? "key" : "screen request") << Qt::hex
                    << request.key << Qt::dec << "behind" << m_waiting.size() - 1;
    if (hasScreen())
        postDrain();
}

void ZApplication::deliverKey(QWidget *window, const Request &key)
{
    m_keyHandlers.append(window);
    if (m_keyHandlers.size() > m_deepestNesting) {
        m_deepestNesting = int(m_keyHandlers.size());
        qCDebug(lcKeys) << "deepest key-handler nesting" << m_deepestNesting;
    }
    // notify() takes it to the window's focus widget, as the keyboard would.
    QKeyEvent event(key.type, key.key, key.modifiers, key.text, key.autoRepeat);
    QCoreApplication::sendEvent(window, &event);
    m_keyHandlers.removeLast();
    if (!m_waiting.isEmpty())
        postDrain();
}

void ZApplication::postDrain()
{
    if (m_drainPosted)
        return;
    m_drainPosted = true;
    QMetaObject::invokeMethod(this, &ZApplication::drain, Qt::QueuedConnection);
}

void ZApplication::drain()
{
    m_drainPosted = false;
    for (int handled = 0; !m_waiting.isEmpty() && hasScreen(); ++handled) {
        if (handled == DrainPerTurn) {
            postDrain();
            return;
        }
        if (!m_waiting.first().isKey) {
            const Request request = m_waiting.takeFirst();
            sendScreen(request.replyChannel);
            continue;
        }
        QWidget *window = keyWindow();
        // Its handler's return posts the next turn.
        if (window && mustWait(window))
            return;
        const Request key = m_waiting.takeFirst();
        --m_waitingKeys;
        if (window)
            deliverKey(window, key);
    }
    if (m_waiting.isEmpty() && m_droppedKeys > 0) {
        qCWarning(lcApp) << "The key queue was full:" << m_droppedKeys << "keys dropped";
        m_droppedKeys = 0;
    }
}

bool ZApplication::notify(QObject *receiver, QEvent *event)
{
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!isKey || !receiver || !receiver->isWidgetType())
        return QApplication::notify(receiver, event);
    // A key from the keyboard takes the one key path: to the window in front, once that
    // window's handler of an earlier key has returned.
    if (event->spontaneous()) {
        auto *key = static_cast<QKeyEvent *>(event);
        Request request;
        request.type = key->type();
        request.key = key->key();
        request.modifiers = key->modifiers();
        request.text = key->text();
        request.autoRepeat = key->isAutoRepeat();
        // The window system's focus may lag behind a window just shown; a key for a window
        // that is not on screen at all (a test's own) goes where it was sent.
        auto *sentTo = static_cast<QWidget *>(receiver);
        QWidget *window = sentTo->window();
        if (isOnScreen(window))
            window = keyWindow();
        if (!window || !m_waiting.isEmpty() || mustWait(window)) {
            enqueue(request);
            return true;
        }
        m_keyHandlers.append(window);
        m_deepestNesting = qMax(m_deepestNesting, int(m_keyHandlers.size()));
        QWidget *to = Ezx::KeyRouting::receiver(window == sentTo->window() ? sentTo : window);
        const bool handled = QApplication::notify(to, event);
        m_keyHandlers.removeLast();
        if (!m_waiting.isEmpty())
            postDrain();
        return handled;
    }
    // Qt passes a key that a widget ignores up to its window; one sent to the window itself
    // starts at the focus widget instead, so every handler on the way sees it exactly once.
    // The propagation runs inside QApplication::notify and does not come back here.
    return QApplication::notify(Ezx::KeyRouting::receiver(static_cast<QWidget *>(receiver)), event);
}

QList<QWidget *> ZApplication::stackedWindows() const
{
    // Windows never seen shown (none, normally) go below the ones whose order is known.
    QList<QWidget *> windows;
    const QWidgetList all = topLevelWidgets();
    for (QWidget *w : all) {
        if (!m_stacking.contains(w))
            windows << w;
    }
    for (const QPointer<QWidget> &w : m_stacking) {
        if (w)
            windows << w.data();
    }
    return windows;
}

QImage ZApplication::grabScreen() const
{
    QImage screen(Ezx::Screen::Width, Ezx::Screen::Height, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    // A scaled display (QT_SCALE_FACTOR) grabs at its own pixel ratio; the phone has 240 x 320.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QWidget *main = m_mainWidget ? m_mainWidget->window() : nullptr;
    const QPoint origin = main ? main->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    if (isOnScreen(main))
        painter.drawPixmap(0, 0, shown(main));
    const QSize phoneSize(Ezx::Screen::Width, Ezx::Screen::Height);
    for (QWidget *w : stackedWindows()) {
        if (w == main || !isOnScreen(w))
            continue;
        // A window of the screen's size covers the screen, wherever the PC's window manager
        // put it; smaller ones sit where they are, seen from the main window.
        const QPoint at
            = w->size() == phoneSize ? QPoint(0, 0) : w->mapToGlobal(QPoint(0, 0)) - origin;
        painter.drawPixmap(at, shown(w));
    }
    return screen;
}

QByteArray ZApplication::screenPng() const
{
    return Ezx::screenPng(grabScreen());
}

void ZApplication::sendScreen(const QString &replyChannel) const
{
    // Only to a channel made for answers: a request must not make the program speak on any
    // channel it names.
    if (!replyChannel.startsWith(QLatin1String(Ezx::Wire::ScreenReplyChannelPrefix))
        || replyChannel.size() > Ezx::Wire::MaxChannelLength) {
        qCWarning(lcApp) << "A screen picture goes only to a channel of"
                         << Ezx::Wire::ScreenReplyChannelPrefix << "within"
                         << Ezx::Wire::MaxChannelLength << "characters, not" << replyChannel;
        return;
    }
    const QByteArray png = screenPng();
    if (png.isEmpty()) {
        qCWarning(lcApp) << "Cannot encode the screen picture";
        return;
    }
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << png;
    QCopChannel::send(replyChannel, Ezx::Wire::ScreenMessage, data);
    qCDebug(lcApp) << "Screen picture of" << png.size() << "bytes sent to" << replyChannel;
}

void ZApplication::noteRaised(QWidget *window)
{
    m_stacking.removeAll(QPointer<QWidget>());
    m_stacking.removeAll(window);
    m_stacking.append(window);
}

void ZApplication::giveKeysBack()
{
    // As the phone's window manager does: when a popup, menu or dialog goes, the window under
    // it takes the keys again, however it went (a key, the mouse, the window system). A window
    // that is still active keeps them.
    m_focusPosted = false;
    if (activePopupWidget() || isOnScreen(activeWindow()))
        return;
    for (auto it = m_stacking.crbegin(); it != m_stacking.crend(); ++it) {
        QWidget *window = it->data();
        if (!isOnScreen(window) || window->windowType() == Qt::ToolTip)
            continue;
        window->activateWindow();
        return;
    }
}

bool ZApplication::filterPhoneKey(QObject *watched, QKeyEvent *key)
{
    // A key reaches the window first, then its widgets: the first of them to see it decides.
    if (!watched->isWidgetType() && !watched->isWindowType())
        return false;
    if (key->key() == Ezx::Keys::Voice) {
        key->accept();
        // A held key is one press and one release on the broadcast, as the phone's.
        if (key->type() != QEvent::ShortcutOverride && !key->isAutoRepeat()) {
            QByteArray data;
            QDataStream out(&data, QIODevice::WriteOnly);
            out << qint32 { Ezx::Keys::toQt2(Ezx::Keys::Voice) }
                << qint32 { key->type() == QEvent::KeyPress ? 1 : 0 };
            QCopChannel::send(QLatin1String(Ezx::Wire::HardKeyChannel), "keyMsg(int,int)", data);
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape && key->type() != QEvent::ShortcutOverride) {
        QKeyEvent cancel(key->type(), Ezx::Keys::Cancel, key->modifiers(), QString(),
            key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(watched, &cancel);
        // The cancel key went its own way up; the Escape must not follow it.
        key->accept();
        return true;
    }
    return false;
}

bool ZApplication::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (filterPhoneKey(watched, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            noteRaised(static_cast<QWidget *>(watched));
            // After the show has finished, so the window is on screen when the requests run.
            if (!m_waiting.isEmpty())
                postDrain();
        }
        break;
    case QEvent::Hide:
        // After the hide has finished: Qt may still move the focus while it hides.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && !m_focusPosted) {
            m_focusPosted = true;
            QMetaObject::invokeMethod(this, &ZApplication::giveKeysBack, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

bool ZApplication::hasScreen() const
{
    const QWidgetList windows = topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), isOnScreen);
}

void ZApplication::platformMessage(const QByteArray &msg, const QByteArray &data)
{
    // Never while a step lets pending events run: the step holds the bus. Said in the trace, in
    // powers of ten, so that a test of bursts can read it.
    if (Ezx::insidePendingStep()) {
        ++m_midStepMessages;
        if (m_midStepMessages == m_nextMidStepReport) {
            m_nextMidStepReport *= 10;
            qCDebug(lcKeys) << "bus messages delivered in the middle of a step"
                            << m_midStepMessages;
        }
    }
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);

    if (msg == "key(int,int,int)") {
        const qint32 code = Qt2::readInt(in);
        const qint32 state = Qt2::readInt(in);
        const qint32 repeat = Qt2::readInt(in);
        if (state != 0 && state != 1)
            qCWarning(lcApp) << "Key state" << state << "is neither 1 (press) nor 0 (release)";
        else
            queueKey(code, state == 1, repeat != 0);
    } else if (msg == Ezx::Wire::GrabScreenMessage) {
        Request request;
        request.isKey = false;
        request.replyChannel = Qt2::readString(in);
        route(request);
    } else if (msg == "screenshot(QString)") {
        qCWarning(lcApp) << "screenshot(QString) writes no file any more; ask with"
                         << Ezx::Wire::GrabScreenMessage << "and a reply channel";
    } else if (msg == "sliderStatusChanged(int)") {
        Q_EMIT sliderStatusChanged(Qt2::readInt(in));
    } else if (msg == "askReturnToIdle(int)") {
        Q_EMIT askReturnToIdle(Qt2::readInt(in));
    } else if (msg == "signalThemeChange()") {
        Q_EMIT signalThemeChange();
    } else if (msg == "signalLanguageChange()") {
        Q_EMIT signalLanguageChange();
    } else if (msg == "keypadLockChanged(int)") {
        // The platform's lock screen came or went: what it covered is drawn again.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->update();
        }
    } else {
        qCDebug(lcApp) << "Unknown platform message" << msg;
    }
}
