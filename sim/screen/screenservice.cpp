/*
 * Connects the window server to the message bus: messages ask for a screenshot, type a key or
 * raise a program, and the phone's own keys go out to the channel of the program in front. A typed
 * key passes from typeKey() through the screen window and comes back by its signal to
 * keyForFront(), the same way as a key of the platform. The name of the front program is copied to
 * the phone state from listen() until destruction.
 */
#include "screenservice.h"

#include "phonecompositor.h"
#include "screenwindow.h"

#include "phonekeys.h"
#include "phonestate.h"
#include "platformchannels.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "screenpng.h"
#include "wirenames.h"

#include <QDataStream>
#include <QKeyEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcService, "ezx.screen.bus", QtInfoMsg)

namespace Sim {

namespace {

// The text the keypad gives with a key: printable ASCII, letters in lower case.
QString keyText(int qtKey)
{
    if (qtKey < 0x20 || qtKey > 0x7e)
        return QString();
    // Qt's letter keys have the codes of capitals: Qt::Key_A is 0x41 and gives "a".
    return QString(QChar(char16_t(qtKey))).toLower();
}

} // namespace

ScreenService::ScreenService(PhoneCompositor *compositor, ScreenWindow *window, QObject *parent)
    : QObject(parent)
    , m_compositor(compositor)
    , m_window(window)
{
    // Connected before listen(), so the front may change while there is no channel yet;
    // frontChanged() then does nothing and listen() catches up.
    connect(compositor, &PhoneCompositor::frontChanged, this, &ScreenService::frontChanged);
    connect(window, &ScreenWindow::keyForFront, this, &ScreenService::keyForFront);
}

// Front is cleared only when listen() has run, since before that this object has not set it.
ScreenService::~ScreenService()
{
    // Without the window server nothing is in front of the phone's programs any more.
    if (m_channel)
        Ezx::PhoneState::setText(Ezx::PhoneState::Front, QString());
}

void ScreenService::listen()
{
    // Written before the channel is registered, so whoever waits for the channel finds Front
    // already filled in.
    Ezx::PhoneState::setText(Ezx::PhoneState::Front, m_compositor->front());
    m_channel = new QCopChannel(QLatin1String(Ezx::Wire::WindowServerChannel), this);
    connect(m_channel, &QCopChannel::received, this, &ScreenService::received);
}

void ScreenService::received(const QByteArray &msg, const QByteArray &data)
{
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);
    if (msg == Ezx::Wire::GrabScreenMessage) {
        sendScreen(Qt2::readString(in));
    } else if (msg == "key(int,int,int)") {
        // Read in separate statements because the order of the fields counts, and C++ does not fix
        // the order in which a call's arguments are evaluated.
        const qint32 code = Qt2::readInt(in);
        const qint32 state = Qt2::readInt(in);
        const qint32 repeat = Qt2::readInt(in);
        // Refused here because the test below would take another number, such as 2, for a release.
        if (state != 0 && state != 1) {
            qCWarning(lcService) << "Key state" << state << "is neither 1 (press) nor 0 (release)";
            return;
        }
        typeKey(code, state == 1, repeat != 0);
    } else if (msg == "raise(QString)") {
        const QString name = Qt2::readString(in);
        if (!m_compositor->raise(name))
            qCDebug(lcService) << "no window of" << name << "to raise";
    } else {
        qCDebug(lcService) << "Unknown window server message" << msg;
    }
}

void ScreenService::frontChanged(const QString &name)
{
    if (m_channel)
        Ezx::PhoneState::setText(Ezx::PhoneState::Front, name);
}

void ScreenService::keyForFront(int qt2Key, bool press, bool autoRepeat)
{
    // A held key stays with the program that got its press, as a keypad's does, even when
    // another comes to the front meanwhile (the press started it).
    QString app;
    // If a press in program A brings B to the front, the repeats and the release still go to A;
    // the release then drops the entry, and the next press goes to B.
    if (press && !autoRepeat) {
        app = m_compositor->front();
        m_pressedIn.insert(qt2Key, app);
    } else {
        // A repeat or release without a recorded press goes to the program now in front.
        app = m_pressedIn.value(qt2Key, m_compositor->front());
        if (!press)
            m_pressedIn.remove(qt2Key);
    }
    // An empty name is recorded as well: a key pressed while nothing showed stays unsent up to its
    // release, even if a program has appeared meanwhile.
    if (app.isEmpty())
        return; // nothing shows: the key goes nowhere, as on the phone
    QByteArray data;
    // Code, state and repeat, in the order in which received() reads the same message.
    QDataStream(&data, QIODevice::WriteOnly)
        << qint32 { qt2Key } << qint32 { press ? 1 : 0 } << qint32 { autoRepeat ? 1 : 0 };
    QCopChannel::send(Ezx::platformChannelOf(app), "key(int,int,int)", data);
}

void ScreenService::typeKey(int qt2Key, bool press, bool autoRepeat)
{
    // The window works with Qt's present key codes and turns them back into Qt 2 codes itself, so
    // the code is converted here first.
    const int key = Ezx::Keys::fromQt2(qt2Key);
    if (key <= 0 || key == Qt::Key_unknown) {
        qCWarning(lcService) << "No phone key has the code" << Qt::hex << qt2Key;
        return;
    }
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier,
        keyText(key), autoRepeat);
    // The event lives on the stack, so it is handed over by a direct call and not posted to the
    // event queue.
    m_window->typeKey(&event);
}

void ScreenService::sendScreen(const QString &replyChannel)
{
    // Only to a channel made for answers, as an application answers.
    if (!replyChannel.startsWith(QLatin1String(Ezx::Wire::ScreenReplyChannelPrefix))
        || replyChannel.size() > Ezx::Wire::MaxChannelLength) {
        qCWarning(lcService) << "A screen picture goes only to a channel of"
                             << Ezx::Wire::ScreenReplyChannelPrefix << "not" << replyChannel;
        return;
    }
    // Composes anew instead of taking the window's last frame, so changes still waiting for their
    // frame are in the picture.
    const QByteArray png = Ezx::screenPng(m_compositor->composedScreen());
    if (png.isEmpty())
        qCWarning(lcService) << "Cannot encode the screen picture";
    // An answer goes out even when encoding failed, with an empty picture, so the asker is not
    // left waiting.
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << png;
    QCopChannel::send(replyChannel, Ezx::Wire::ScreenMessage, data);
}

} // namespace Sim
