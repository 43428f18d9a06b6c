// Keys on the desktop: the two stages of a key press, the release keys (clear, camera, music),
// the voice key from "/hardkey/bc", and the highlight's moves. The rules themselves are in
// keystate.cpp.

#include "keystate.h"
#include "screenx.h"

#include "configfiles.h"
#include "devicepath.h"
#include "globals.h"
#include "language.h"
#include "launch.h"
#include "mediaplayerclient.h"
#include "phonekeys.h"
#include "qcopchannel.h"
#include "settingkeys.h"
#include "setuputility.h"
#include "utilstatus.h"
#include "wirenames.h"
#include "zcalls.h"
#include "zconfig.h"
#include "zmessagedlg.h"
#include "zprofile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcKeys, "sorbenix.keys", QtInfoMsg)

// While the platform's media player runs, the volume keys set the speaker volume.
constexpr char TorchLine[] = "/ezxlocal/Vorlaxen/usr/bin/torchlight &";
constexpr char PidHeaderLine[] = "echo \"[SORBENIX]\" > /tmp/pid";
constexpr char PidLookupLine[]
    = "num=`ps | grep -i \"phone\" | sed -e '/grep/d' | awk '{ print $1 }'`; "
      "echo \"PID = $num\" >> /tmp/pid";
constexpr int SlideInterval = 5;

int configuredPrograms()
{
    const ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), false);
    return config.readNumEntry(
        QStringLiteral("AM"), QStringLiteral("Icons"), 0, Ezx::Numbers::Count);
}

void toRockbox(const char *msg)
{
    QCopChannel::send(QLatin1String(Ezx::Wire::RockboxControlChannel), msg, QByteArray());
}

// Runs a waiting popup modally and replaces it with a fresh one, unless its own close path
// already did.
template<typename Popup, typename Make> void runAndReplace(Popup *&waiting, Make makeNew)
{
    QPointer<Popup> shown = waiting;
    shown->exec();
    if (shown.isNull() || shown.data() != waiting)
        return;
    delete waiting;
    waiting = makeNew();
}

} // namespace

void ScreenX::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (sysInfoEnabled == QLatin1String("Yes"))
        SystemInfo();
    idleSeconds = 0;
    if (lockState != QLatin1String("NO"))
        return;
    const int key = event->key();
    // The repeats of a key first pressed in a popup or another window are not the desktop's.
    if (event->isAutoRepeat() && key != heldKey)
        return;
    heldKey = key;
    if (event->modifiers() == Qt::NoModifier)
        ++keyRepeatCount;

    if (!keyFirstStage(key) || !keySecondStage(key))
        return;
    CheckBT();
}

bool ScreenX::keyFirstStage(int key)
{
    const KeyState::ArrowAction arrow
        = KeyState::arrowAction(key, barPosition, barHidden, centerKeyMode, selectionHidden);
    switch (arrow.kind) {
    case KeyState::ArrowAction::MoveBack:
        Izquierda();
        return true;
    case KeyState::ArrowAction::MoveForward:
        Derecha();
        return true;
    case KeyState::ArrowAction::RunProgram:
        RunProg(arrow.program);
        return true;
    case KeyState::ArrowAction::Nothing:
        break;
    }
    if (key == Ezx::Keys::Left || key == Ezx::Keys::Right || key == Ezx::Keys::Up
        || key == Ezx::Keys::Down)
        return true; // an arrow on a bar of unknown position
    if (key == Ezx::Keys::Select)
        return centreKey();
    selectionHidden = 1;
    RecargarIconos();
    return true;
}

bool ScreenX::keySecondStage(int key)
{
    if (key == Ezx::Keys::Call)
        return callKey();
    if (key == Ezx::Keys::Side) {
        LaunchApplication(Settings::buttonProgram(1));
        return true;
    }
    if (key == Ezx::Keys::VolumeUp || key == Ezx::Keys::VolumeDown)
        return volumeKey(key);
    if (const std::optional<QString> first = KeyState::dialerFirstCharacter(key))
        openDialer(*first);
    return true;
}

bool ScreenX::centreKey()
{
    if (musicMode == 1) {
        if (activePlayer == 1) {
            IDLE_MediaPlayer_Client::sendPauseCmd();
        } else if (activePlayer == 2) {
            toRockbox("LSOFTKEY");
            getTrackInfo();
            getAlbumArt();
        }
        return false;
    }
    if ((iconTimer && iconTimer->isActive()) || slidePaused)
        return false; // the bar is sliding

    if (selectionHidden == 1) {
        if (centerKeyMode != 0) {
            selectionHidden = 0;
            RecargarIconos();
            return true;
        }
        barHidden = 1 - barHidden;
        Recargar();
        if (showAnalog == 1)
            AnalogClock();
        slideStep = 0;
        if (iconTimer)
            iconTimer->start(SlideInterval);
        return true;
    }

    const QString *const values[] = { &slotExec1, &slotExec2, &slotExec3, &slotExec4, &slotExec5 };
    const QString value
        = selectedSlot >= 1 && selectedSlot <= 5 ? *values[selectedSlot - 1] : QString();
    if (value.isEmpty())
        return false;
    LaunchShortcut(value);
    selectionHidden = 1;
    RecargarIconos();
    return true;
}

bool ScreenX::callKey()
{
    if (UTIL_GetPhoneInCall() != 0) {
        RunShellCommand(QLatin1String(PidHeaderLine));
        RunShellCommand(QLatin1String(PidLookupLine));
        const ZConfig pidFile(Ezx::devicePath(QLatin1String(Files::PhonePid)), false);
        const int pid = pidFile.readNumEntry(QStringLiteral("SORBENIX"), QStringLiteral("PID"), 0);
        qCDebug(lcKeys) << "raise phone" << pid;
        QCopChannel::send(QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + QString::number(pid),
            "raise()", QByteArray());
        return false;
    }
    LaunchApplication(QLatin1String(Launch::PhoneId));
    return true;
}

bool ScreenX::volumeKey(int key)
{
    if (musicMode == 1) {
        toRockbox(key == Ezx::Keys::VolumeUp ? "VOLUP" : "VOLDOWN");
        return false;
    }
    if (QCopChannel::isRegistered(QLatin1String(Ezx::Wire::MediaPlayerChannel))) {
        if (const std::optional<int> volume = KeyState::steppedVolume(key, speakerVolume)) {
            speakerVolume = *volume;
            SETUP_Utility::setSpeakerVolume(speakerVolume);
        }
        return true;
    }
    if (!SETUP_Utility::isAirplaneModeOn() && popupOpen == 0) {
        popupOpen = 1;
        m_profile->SetupProfile(languageFile);
        runAndReplace(m_profile, [this] { return newProfilePopup(); });
    }
    return true;
}

void ScreenX::openDialer(const QString &first)
{
    if (popupOpen != 0)
        return; // one dialer or profile popup at a time
    popupOpen = 1;
    m_dialer->SetupDialer(languageFile);
    m_dialer->SetFirstDigit(first);
    runAndReplace(m_dialer, [this] { return newDialer(); });
}

void ScreenX::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    idleSeconds = 0;
    // A held key's repeats come as release and press pairs on some keyboards; only the real
    // release ends the press.
    if (event->isAutoRepeat())
        return;
    if (lockState != QLatin1String("NO"))
        return;
    // The release of a key first pressed elsewhere ends nothing here.
    const bool pressedHere = event->key() == heldKey;
    heldKey = 0;
    if (!pressedHere) {
        keyRepeatCount = 0;
        return;
    }

    const bool longPress = KeyState::isLongPress(keyRepeatCount);
    switch (event->key()) {
    case Ezx::Keys::Clear:
        if (longPress)
            askToQuit();
        break;
    case Ezx::Keys::Camera:
        if (longPress)
            RunShellCommand(QLatin1String(TorchLine));
        else
            LaunchApplication(Settings::buttonProgram(4));
        break;
    case Ezx::Keys::Music:
        musicKey(longPress);
        break;
    default:
        break;
    }
    keyRepeatCount = 0;
}

void ScreenX::askToQuit()
{
    const QString text = QStringLiteral("%1").arg(
        Language::text(QStringLiteral("TEXT"), QStringLiteral("EXIT_TEXT")));
    const auto question = std::make_unique<ZMessageDlg>(
        QStringLiteral("Sorbenix"), text, ZMessageDlg::YesNo, 0, nullptr, "ZMessageDlg", true);
    if (question->exec() != 0)
        QApplication::quit();
}

void ScreenX::musicKey(bool longPress)
{
    activePlayer = KeyState::activePlayerFrom(&QCopChannel::isRegistered);
    if (longPress) {
        if (activePlayer == 1)
            LaunchApplication(QLatin1String(Launch::MediaPlayerId));
        else
            LaunchApplication(Settings::buttonProgram(2));
        return;
    }
    if (musicMode == 1) {
        musicMode = 0;
        RecargarIconos();
    } else if (activePlayer != 0) {
        musicMode = 1;
        RecargarIconos();
    } else {
        LaunchApplication(Settings::buttonProgram(2));
    }
}

void ScreenX::Presionado(const QByteArray &msg, const QByteArray &payload)
{
    if (sysInfoEnabled == QLatin1String("Yes"))
        SystemInfo();
    ShowClock();
    idleSeconds = 0;
    if (lockState == QLatin1String("YES"))
        return;
    if (KeyState::isVoicePress(msg, payload))
        LaunchApplication(Settings::buttonProgram(3));
}

void ScreenX::Izquierda()
{
    stepAlongBar(false);
}

void ScreenX::Derecha()
{
    stepAlongBar(true);
}

// In music mode the arrows skip tracks; otherwise they move the highlight along the bar.
void ScreenX::stepAlongBar(bool forward)
{
    if (musicMode == 1) {
        if (activePlayer == 1) {
            if (forward)
                IDLE_MediaPlayer_Client::sendNextCmd();
            else
                IDLE_MediaPlayer_Client::sendPrevCmd();
        } else if (activePlayer == 2) {
            toRockbox(forward ? "RIGHT" : "LEFT");
            getTrackInfo();
            getAlbumArt();
        }
        return;
    }
    programCount = configuredPrograms();
    const KeyState::Highlight now { selectedSlot, firstVisibleIcon, carouselStart };
    const KeyState::Highlight h = forward
        ? KeyState::stepForward(now, selectionHidden, barStyle, programCount)
        : KeyState::stepBack(now, selectionHidden, barStyle, programCount);
    selectedSlot = h.selectedSlot;
    firstVisibleIcon = h.firstVisibleIcon;
    carouselStart = h.carouselStart;
    selectionHidden = 0;
    RecargarIconos();
}
