// The phone actions behind the options menu and the platform's signals: the keypad lock and
// its three ways back, airplane mode, Bluetooth, camera, message, alarm, main menu, the
// display going dark and light, and a change of language.

#include "screenx.h"

#include "amactiondata.h"
#include "ammainmenu.h"
#include "bluetooth.h"
#include "configfiles.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "globals.h"
#include "keyboardlockclient.h"
#include "kittexts.h"
#include "launch.h"
#include "lookup.h"
#include "mymenu.h"
#include "pendingevents.h"
#include "qcopchannelwatcher.h"
#include "settingkeys.h"
#include "setuputility.h"
#include "utilstatus.h"
#include "wirenames.h"
#include "zapplication.h"
#include "zconfig.h"
#include "zlabel.h"
#include "zlock.h"
#include "zoptionsmenu.h"
#include "zsms.h"
#include "zsoftkey.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcActions, "sorbenix.actions", QtInfoMsg)

const QString Yes = QStringLiteral("Yes");
const QString Locked = QStringLiteral("YES");
const QString Unlocked = QStringLiteral("NO");

constexpr char LockHelperLine[] = "/ezxlocal/Vorlaxen/usr/bin/lockpad &";
constexpr char BluetoothMarker[] = "/tmp/BT.on";
constexpr char BluetoothKillLine[] = "busybox killall bluetooth";
constexpr char AddressBookKillLine[] = "busybox killall addrbk";
constexpr char CameraAction[] = "TakingPhoto";
constexpr char MainMenuName[] = "Principal";
constexpr int AutoLockSeconds = 5;
// The display comes back on the standard interval, whatever the skin asked for.
constexpr int LightClockMs = 5000;

enum MenuKind { PlatformMenu = 0, OwnMenu = 1 };

bool isLocked()
{
    return desk.lockState == Locked;
}

// The platform's own keypad lock, set and released through its server.
void setPlatformLock(bool locked)
{
    UTIL_KeyboardLockClient client;
    client.connectToServer();
    if (locked)
        client.lockKeyboard();
    else
        client.unlockKeyboard();
    client.disConnect();
}

// Seconds one clock tick adds to the idle count.
int autoLockStep(int intervalMs)
{
    return intervalMs >= 1000 ? intervalMs / 1000 : 1;
}

} // namespace

void ScreenX::bloquear()
{
    Ezx::runPendingEvents();
    showLockedSoftKeys();
    desk.lockState = Locked;
    setPlatformLock(true);
    platformLockSeen = true;
    if (desk.sysInfoEnabled == Yes)
        SystemInfo();
}

void ScreenX::keypadLockStep()
{
    if (UTIL_GetSliderStatus() == 1)
        desk.idleSeconds += autoLockStep(desk.clockInterval);
    qCDebug(lcActions, "TIEMPO ESPERA: %d", desk.idleSeconds);
    if (desk.idleSeconds <= AutoLockSeconds || isLocked())
        return;
    Ezx::runPendingEvents();
    // The key handlers may have locked meanwhile.
    if (isLocked())
        return;
    showLockedSoftKeys();
    desk.lockState = Locked;
    // The helper takes the platform's lock; until it has, the desktop holds its own.
    platformLockSeen = false;
    RunShellCommand(QLatin1String(LockHelperLine));
}

void ScreenX::DesbloquearAhora()
{
    // An unlocked desktop over a locked platform would leave the phone's keys dead.
    if (UTIL_GetKeypadLockStatus() != 0)
        setPlatformLock(false);
    desk.idleSeconds = 0;
    desk.lockState = Unlocked;
    platformLockSeen = false;
    SetupSoftKeys();
    Ezx::runPendingEvents();
}

void ScreenX::Slider()
{
    const int status = UTIL_GetSliderStatus();
    qCDebug(lcActions, "Slider Status: %d", status);
    if (status == 0 && isLocked())
        DesbloquearAhora();
}

void ScreenX::Desbloquear()
{
    desk.idleSeconds = 0;
    if (desk.screenOff == 1) {
        desk.screenOff = 0;
        clockTimer->start(LightClockMs);
        Clocktick();
    }

    QPointer<ScreenX> self(this);
    int result = 0;
    {
        zLock popup(languageFile);
        result = popup.exec();
    }
    if (!self)
        return;
    // The desktop takes the keys again (and with them the automatic lock).
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    if (result == 1) {
        // The platform's lock goes with the desktop's, or the phone would stay locked.
        if (UTIL_GetKeypadLockStatus() != 0)
            setPlatformLock(false);
        desk.lockState = Unlocked;
        platformLockSeen = false;
        SetupSoftKeys();
    }
    Ezx::runPendingEvents();
    if (desk.sysInfoEnabled == Yes)
        SystemInfo();
}

void ScreenX::paintEvent(QPaintEvent *event)
{
    ZKbMainWidget::paintEvent(event);
    if (!hasFocus() || repaintChecksQueued)
        return;
    // Nothing may change widgets or run commands while they paint: the checks run right after.
    repaintChecksQueued = true;
    QTimer::singleShot(0, this, &ScreenX::focusedRepaintChecks);
}

void ScreenX::focusedRepaintChecks()
{
    repaintChecksQueued = false;
    if (!hasFocus())
        return;
    Ezx::runPendingEvents();

    if (isLocked()) {
        // Only the end of a lock the platform really had unlocks the desktop.
        if (UTIL_GetKeypadLockStatus() != 0) {
            platformLockSeen = true;
        } else if (platformLockSeen) {
            desk.lockState = Unlocked;
            desk.idleSeconds = 0;
            SetupSoftKeys();
            DesbloquearAhora();
        }
    }
    if (desk.btKillPending == 1) {
        desk.btKillPending = 0;
        RunShellCommand(QLatin1String(BluetoothKillLine));
    }
    if (addressBookWatch && addressBookWatch->isRegistered())
        RunShellCommand(QLatin1String(AddressBookKillLine));
}

void ScreenX::ModoAvion()
{
    Ezx::runPendingEvents();
    SETUP_Utility::setAirplaneMode(!SETUP_Utility::isAirplaneModeOn());
    CheckAvion();
}

void ScreenX::Bluetooth()
{
    Ezx::runPendingEvents();
    if (QFileInfo(Ezx::devicePath(QLatin1String(BluetoothMarker))).isFile()) {
        MBTAPI_CTRL_PowerOff();
        RunShellCommand(QStringLiteral("rm ") + QLatin1String(BluetoothMarker));
    } else {
        BT_PowerOn();
        desk.btKillPending = 1;
    }
    CheckBT();
}

void ScreenX::CamButton()
{
    AM_ActionData action;
    action.setAction(QLatin1String(CameraAction));
    action.invoke();
}

void ScreenX::CreateSMS()
{
    ZSMS editor(nullptr, nullptr);
    const ZSMS_OutgoingMsg message(QStringLiteral(""), QStringLiteral(""));
    editor.composeMsg(message);
}

void ScreenX::Alarm()
{
    Ezx::runPendingEvents();
    LaunchApplication(QLatin1String(Launch::AlarmId));
}

void ScreenX::mainmenu()
{
    CargarMenu(QLatin1String(MainMenuName));
}

void ScreenX::CargarMenu(const QString &name)
{
    const ZConfig config(Settings::configPath(), false);
    const int kind = Settings::readNumber(config, Settings::Menu);
    if (kind == PlatformMenu) {
        AM_MainMenuInterface menu;
        menu.ShowMainMenu();
    } else if (kind == OwnMenu) {
        Ezx::runPendingEvents();
        MyMenu menu(name);
        menu.exec();
    }
    Clocktick();
}

void ScreenX::nLCD(const QByteArray &msg, const QByteArray &)
{
    if (msg == "LCDOn") {
        if (desk.screenOff != 1)
            return;
        desk.screenOff = 0;
        clockTimer->start(LightClockMs);
        if (desk.sysInfoEnabled == Yes)
            SystemInfo();
        ShowClock();
        if (desk.showAnalog == 1)
            AnalogClock();
        if (desk.musicMode == 1) {
            getTrackInfo();
            getAlbumArt();
        }
    } else if (msg == "LCDOff") {
        desk.screenOff = 1;
        clockTimer->stop();
        for (ZLabel *label : { timeLabel, dateLabel, sysInfoLabel1, sysInfoLabel2, sysInfoLabel3 })
            label->setText(QString());
    }
}

void ScreenX::chLanguage()
{
    languageFile = Lookup::languageFile(appDir);
    Ezx::KitTexts::retranslate(); // an open dialog of the kit changes language too
    desk.selectionHidden = 1;
    RecargarIconos();

    // The old bar and its menu may be the ones whose click brought us here.
    ZSoftKey *oldBar = softKey;
    ZOptionsMenu *oldMenu = optionsMenu;
    if (oldMenu)
        oldMenu->dismiss();
    softKey = new ZSoftKey(nullptr, this, this);
    BuildOptionsMenu();
    SetupSoftKeys();
    if (isLocked())
        showLockedSoftKeys();
    setSoftKey(softKey);
    if (oldMenu)
        oldMenu->deleteLater();
    if (oldBar) {
        oldBar->hide();
        oldBar->deleteLater();
    }

    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    if (app->getAppChannelName() == QLatin1String(Ezx::Wire::SorbenixChannel))
        app->exec();
}
