// Keys on the desktop: the two stages of a key press, the release keys (clear, camera, music),
// the voice key from "/hardkey/bc", and the highlight's moves. The rules themselves are in
// keystate.cpp.

#include "keystate.h"
#include "screenx.h"

#include "configfiles.h"
#include "desktopstate.h"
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
#include "zapplication.h"
#include "zcalls.h"
#include "zconfig.h"
#include "zmessagedlg.h"
#include "zoptionsmenu.h"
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
// The single > starts the file afresh with its group line, and PidLookupLine then appends the PID
// entry under it. Run the other way round, this line would wipe the entry.
constexpr char PidHeaderLine[] = "echo \"[SORBENIX]\" > /tmp/pid";
constexpr char PidLookupLine[]
    = "num=`ps | grep -i \"phone\" | sed -e '/grep/d' | awk '{ print $1 }'`; "
      "echo \"PID = $num\" >> /tmp/pid";
constexpr int SlideInterval = 5;

// Read from the configuration at each call rather than kept, so a changed shortcut count takes
// effect with the next arrow.
int configuredPrograms()
{
    const ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), false);
    return Settings::readNumber(config, Settings::ShortcutCount);
}

// The command is the message name itself; the payload stays empty.
void toRockbox(const char *msg)
{
    QCopChannel::send(QLatin1String(Ezx::Wire::RockboxControlChannel), msg, QByteArray());
}

// Runs a waiting popup modally and replaces it with a fresh one, unless its own close path
// already did.
template<typename Popup, typename Make> void runAndReplace(Popup *&waiting, Make makeNew)
{
    // A popup still on screen runs already; a second exec() would nest its loop.
    if (waiting->isVisible())
        return;
    // The popup can be swapped or deleted while exec() runs. dismissDialer(), for one, puts a
    // fresh dialer in m_dialer and leaves the old one to deleteLater(), so the old pointer may be
    // non-null here and yet no longer the waiting popup. Both cases are tested before anything is
    // deleted.
    QPointer<Popup> shown = waiting;
    shown->exec();
    if (shown.isNull() || shown.data() != waiting)
        return;
    delete waiting;
    waiting = makeNew();
}

} // namespace

// The options menu is asked separately from the application's own test. If the application object
// is not a ZApplication the cast gives null and the menu alone decides.
bool ScreenX::windowOpenAbove() const
{
    const auto *app = qobject_cast<const ZApplication *>(QCoreApplication::instance());
    return (app && app->hasWindowAbove(this)) || (optionsMenu && optionsMenu->isVisible());
}

// Sorts out presses that are not the desktop's, then passes the key through two stages. A stage
// that returns false ends the press, which also skips CheckBT(). The event is accepted before the
// first test, so an ignored key does not travel on to a parent widget.
void ScreenX::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // A key that a window above left to its parents is not the desktop's.
    if (windowOpenAbove())
        return;
    if (desk.sysInfoEnabled == QLatin1String("Yes"))
        SystemInfo();
    // Reset ahead of the lock test, so a key on a locked keypad counts as activity too.
    desk.idleSeconds = 0;
    if (desk.lockState != QLatin1String("NO"))
        return;
    const int key = event->key();
    // The repeats of a key first pressed in a popup or another window are not the desktop's.
    if (event->isAutoRepeat() && key != desk.heldKey)
        return;
    // keyReleaseEvent() acts only on the key stored here. A second key pressed before the release
    // takes the first one's place, and the first key's release then runs no action.
    desk.heldKey = key;
    // The first press and its repeats all count: a press with four repeats gives 5, still short,
    // and a fifth repeat gives 6, which isLongPress() takes as long.
    if (event->modifiers() == Qt::NoModifier)
        ++desk.keyRepeatCount;

    if (!keyFirstStage(key) || !keySecondStage(key))
        return;
    CheckBT();
}

// Handles the arrows and the centre key and takes the highlight away for other keys. Of its paths,
// centreKey() alone can return false and so keep the second stage from running.
bool ScreenX::keyFirstStage(int key)
{
    const KeyState::ArrowAction arrow = KeyState::arrowAction(
        key, desk.barPosition, desk.barHidden, desk.centerKeyMode, desk.selectionHidden);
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
    // Without this test such an arrow would fall through to the lines that hide the highlight.
    if (key == Ezx::Keys::Left || key == Ezx::Keys::Right || key == Ezx::Keys::Up
        || key == Ezx::Keys::Down)
        return true; // an arrow on a bar of unknown position
    if (key == Ezx::Keys::Select)
        return centreKey();
    desk.selectionHidden = 1;
    RecargarIconos();
    return true;
}

// Runs after the highlight has been dealt with, so a digit first clears the highlight and then
// opens the dialer. callKey() and volumeKey() can return false; the other paths return true.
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

// What the key does depends on state, tested in this order: music mode, a sliding bar, a hidden
// highlight, and last the launch of the highlighted shortcut.
bool ScreenX::centreKey()
{
    if (desk.musicMode == 1) {
        if (desk.activePlayer == 1) {
            IDLE_MediaPlayer_Client::sendPauseCmd();
        } else if (desk.activePlayer == 2) {
            toRockbox("LSOFTKEY");
            getTrackInfo();
            getAlbumArt();
        }
        return false;
    }
    // Starting again in the middle of a slide would flip barHidden and restart slideStep while the
    // icons are still on their way.
    if ((iconTimer && iconTimer->isActive()) || slidePaused)
        return false; // the bar is sliding

    if (desk.selectionHidden == 1) {
        if (desk.centerKeyMode != 0) {
            desk.selectionHidden = 0;
            RecargarIconos();
            return true;
        }
        // Flips between 0 and 1. arrowAction() reads the flag, so the arrows change their meaning
        // as soon as the slide starts, not when it ends.
        desk.barHidden = 1 - desk.barHidden;
        Recargar();
        if (desk.showAnalog == 1)
            AnalogClock();
        desk.slideStep = 0;
        if (iconTimer)
            iconTimer->start(SlideInterval);
        return true;
    }

    // Slots count from 1 and the array from 0, so slot 3 reads slotExec[2]. The fixed bar style
    // can step the number to 0 or 6, and the range test keeps such a value from indexing outside
    // the array.
    const QString value = desk.selectedSlot >= 1 && desk.selectedSlot <= DesktopState::Slots
        ? slotExec[desk.selectedSlot - 1]
        : QString();
    if (value.isEmpty())
        return false;
    LaunchShortcut(value);
    desk.selectionHidden = 1;
    RecargarIconos();
    return true;
}

// Outside a call the key starts the phone program. During a call it looks up the running one and
// asks it to come to the front, returning false so that CheckBT() is skipped.
bool ScreenX::callKey()
{
    if (UTIL_GetPhoneInCall() != 0) {
        // These two commands write the file that pidFile reads, so they have to come before it is
        // constructed.
        RunShellCommand(QLatin1String(PidHeaderLine));
        RunShellCommand(QLatin1String(PidLookupLine));
        const ZConfig pidFile(Ezx::devicePath(QLatin1String(Files::PhonePid)), false);
        const int pid = pidFile.readNumEntry(QStringLiteral("SORBENIX"), QStringLiteral("PID"), 0);
        qCDebug(lcKeys) << "raise phone" << pid;
        // The channel name ends in the process number: with PID 321 it is the prefix followed by
        // "321". A missing entry reads as 0.
        QCopChannel::send(QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + QString::number(pid),
            "raise()", QByteArray());
        return false;
    }
    LaunchApplication(QLatin1String(Launch::PhoneId));
    return true;
}

bool ScreenX::volumeKey(int key)
{
    if (desk.musicMode == 1) {
        toRockbox(key == Ezx::Keys::VolumeUp ? "VOLUP" : "VOLDOWN");
        return false;
    }
    if (QCopChannel::isRegistered(QLatin1String(Ezx::Wire::MediaPlayerChannel))) {
        // Nothing comes back at either end of the range, so volume up at 7 leaves the speaker
        // alone. The step starts from the value remembered in desk, not from one read back from
        // the phone.
        if (const std::optional<int> volume = KeyState::steppedVolume(key, desk.speakerVolume)) {
            desk.speakerVolume = *volume;
            SETUP_Utility::setSpeakerVolume(desk.speakerVolume);
        }
        return true;
    }
    if (!SETUP_Utility::isAirplaneModeOn() && desk.popupOpen == 0 && !windowOpenAbove()) {
        // Set before the modal run, whose event loop can deliver further keys; they find the flag
        // and open no second popup.
        desk.popupOpen = 1;
        m_profile->SetupProfile(languageFile);
        runAndReplace(m_profile, [this] { return newProfilePopup(); });
    }
    return true;
}

// Uses the dialer that was built in advance: sets it up, hands over the first character, runs it
// modally and leaves a new one waiting. An empty string is a valid argument, coming from keys that
// open the dialer without a character of their own.
void ScreenX::openDialer(const QString &first)
{
    if (desk.popupOpen != 0 || windowOpenAbove())
        return; // one dialer or profile popup at a time
    desk.popupOpen = 1;
    m_dialer->SetupDialer(languageFile);
    m_dialer->SetFirstDigit(first);
    runAndReplace(m_dialer, [this] { return newDialer(); });
}

// Ends a press begun in keyPressEvent(). Clear, camera and music act here and not on the press,
// because only the release tells whether the key was held long.
void ScreenX::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (windowOpenAbove())
        return;
    desk.idleSeconds = 0;
    // A held key's repeats come as release and press pairs on some keyboards; only the real
    // release ends the press.
    if (event->isAutoRepeat())
        return;
    if (desk.lockState != QLatin1String("NO"))
        return;
    // The release of a key first pressed elsewhere ends nothing here.
    const bool pressedHere = event->key() == desk.heldKey;
    desk.heldKey = 0;
    if (!pressedHere) {
        desk.keyRepeatCount = 0;
        return;
    }

    // Decided before the counter returns to 0 at the end; the next press starts counting from
    // there.
    const bool longPress = KeyState::isLongPress(desk.keyRepeatCount);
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
    desk.keyRepeatCount = 0;
}

void ScreenX::askToQuit()
{
    const QString text = QStringLiteral("%1").arg(
        Language::text(QStringLiteral("TEXT"), QStringLiteral("EXIT_TEXT")));
    const auto question = std::make_unique<ZMessageDlg>(
        QStringLiteral("Sorbenix"), text, ZMessageDlg::YesNo, 0, nullptr, "ZMessageDlg", true);
    // A result of 0 keeps the program running; any other result ends it.
    if (question->exec() != 0)
        QApplication::quit();
}

// A long press opens a player program. A short one switches music mode on or off, or starts a
// program when no player is running.
void ScreenX::musicKey(bool longPress)
{
    // Asked anew at each press, since a player may have started or ended since the last one.
    desk.activePlayer = KeyState::activePlayerFrom(&QCopChannel::isRegistered);
    if (longPress) {
        if (desk.activePlayer == 1)
            LaunchApplication(QLatin1String(Launch::MediaPlayerId));
        else
            LaunchApplication(Settings::buttonProgram(2));
        return;
    }
    // Tested before activePlayer, so music mode can still be left after its player has ended.
    if (desk.musicMode == 1) {
        desk.musicMode = 0;
        RecargarIconos();
    } else if (desk.activePlayer != 0) {
        desk.musicMode = 1;
        RecargarIconos();
    } else {
        LaunchApplication(Settings::buttonProgram(2));
    }
}

// The clock and the idle counter react to whatever message arrives, before it is decoded; the
// voice key then needs an unlocked keypad.
void ScreenX::Presionado(const QByteArray &msg, const QByteArray &payload)
{
    showClockSoon();
    desk.idleSeconds = 0;
    if (desk.lockState == QLatin1String("YES"))
        return;
    if (KeyState::isVoicePress(msg, payload))
        LaunchApplication(Settings::buttonProgram(3));
}

// Towards the first slot, or to the previous track in music mode.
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
    if (desk.musicMode == 1) {
        if (desk.activePlayer == 1) {
            if (forward)
                IDLE_MediaPlayer_Client::sendNextCmd();
            else
                IDLE_MediaPlayer_Client::sendPrevCmd();
        } else if (desk.activePlayer == 2) {
            toRockbox(forward ? "RIGHT" : "LEFT");
            getTrackInfo();
            getAlbumArt();
        }
        return;
    }
    // Refreshed before the step, because the last scroll offset is worked out from it.
    desk.programCount = configuredPrograms();
    // The step works on a copy and its three values are written back together. With 7 shortcuts,
    // slot 5 highlighted and offset 0, a step forward gives offset 1 and leaves the highlight on
    // slot 5.
    const KeyState::Highlight now { desk.selectedSlot, desk.firstVisibleIcon, desk.carouselStart };
    const KeyState::Highlight h = forward
        ? KeyState::stepForward(now, desk.selectionHidden, desk.barStyle, desk.programCount)
        : KeyState::stepBack(now, desk.selectionHidden, desk.barStyle, desk.programCount);
    desk.selectedSlot = h.selectedSlot;
    desk.firstVisibleIcon = h.firstVisibleIcon;
    desk.carouselStart = h.carouselStart;
    // Cleared after the step has read the old value: with the highlight hidden, the first arrow
    // shows it where it was and the next one moves it.
    desk.selectionHidden = 0;
    RecargarIconos();
}
