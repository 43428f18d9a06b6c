// The desktop's soft-key bar and its options menu of phone actions.

#include "configfiles.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "filestamp.h"
#include "globals.h"
#include "language.h"
#include "lookup.h"
#include "pendingevents.h"
#include "res_icon_reader.h"
#include "screenx.h"
#include "setuputility.h"
#include "zoptionsmenu.h"
#include "zsoftkey.h"

#include <QCoreApplication>

namespace {

constexpr int IconSize = 16;
constexpr int ItemSpacing = 10;
constexpr int OptionsMenuClass = 54;
constexpr char BluetoothMarker[] = "/tmp/BT.on";

const QString MainMenuGroup = QStringLiteral("MAINMENU");
const QString CommonGroup = QStringLiteral("COMMON");

// The menu's items; the id of each is its position.
enum Item { Lock, Capture, CreateSms, Airplane, BluetoothItem, Screen, AlarmItem };

struct ItemLook
{
    const char *icon;
    const char *text;
};

// The items whose look follows only the theme and the language.
constexpr std::pair<Item, ItemLook> FixedItems[] = {
    { Lock, { "security_std", "LOCK" } },
    { Capture, { "camera_std", "CAPTURE" } },
    { CreateSms, { "msg_std", "CREATESMS" } },
    { Screen, { "settings_std", "SCREEN" } },
    { AlarmItem, { "alarm_clock_std", "ALARM" } },
};

QPixmap menuIcon(const char *name)
{
    const QPixmap icon = iconReader().getIcon(name, false);
    if (icon.isNull())
        return icon;
    return icon.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString menuText(const char *key)
{
    return Language::text(MainMenuGroup, QLatin1String(key));
}

// A directory of that name does not mean the radio is on.
bool bluetoothMarked()
{
    const Ezx::FileStamp marker
        = Ezx::FileStamp::of(Ezx::devicePath(QLatin1String(BluetoothMarker)));
    return marker.exists && marker.regular;
}

ItemLook airplaneLook()
{
    return { "netwk_std", SETUP_Utility::isAirplaneModeOn() ? "PLANEMODEOFF" : "PLANEMODEON" };
}

ItemLook bluetoothLook()
{
    return { "bluetooth_std", bluetoothMarked() ? "BLUETOOTHOFF" : "BLUETOOTHON" };
}

ItemLook lookOf(Item item)
{
    if (item == Airplane)
        return airplaneLook();
    if (item == BluetoothItem)
        return bluetoothLook();
    for (const auto &[fixed, look] : FixedItems) {
        if (fixed == item)
            return look;
    }
    return {};
}

} // namespace

void ScreenX::BuildOptionsMenu()
{
    desk.unlockText = Language::text(CommonGroup, QStringLiteral("MENU_UNLOCK"));

    optionsMenu = new ZOptionsMenu(QRect(), softKey, nullptr, 0, OptionsMenuClass);
    optionsMenu->setItemSpacing(ItemSpacing);
    using Action = void (ScreenX::*)();
    const Action actions[] = { &ScreenX::bloquear, &ScreenX::CamButton, &ScreenX::CreateSMS,
        &ScreenX::ModoAvion, &ScreenX::Bluetooth, &ScreenX::ScreenOptions, &ScreenX::Alarm };
    shownAirplaneText = shownBluetoothText = nullptr;
    for (int id = Lock; id <= AlarmItem; ++id) {
        const ItemLook look = lookOf(Item(id));
        if (id == Airplane)
            shownAirplaneText = look.text;
        else if (id == BluetoothItem)
            shownBluetoothText = look.text;
        optionsMenu->insertItem(menuText(look.text), nullptr, menuIcon(look.icon), true, id, id);
        optionsMenu->connectItem(id, this, [this, action = actions[id]] { (this->*action)(); });
    }
}

void ScreenX::SetupSoftKeys()
{
    softKey->setOptMenu(ZSoftKey::LEFT, optionsMenu);
    const QString menu = Language::text(CommonGroup, QStringLiteral("MENU_MENU"));
    softKey->setText(ZSoftKey::LEFT, menu, 0);
    softKey->setTextForOptMenuHide(menu);
    softKey->setTextForOptMenuShow(Language::text(CommonGroup, QStringLiteral("MENU_SELECT")),
        Language::text(CommonGroup, QStringLiteral("MENU_CANCEL")));
    softKey->setText(ZSoftKey::RIGHT, Language::text(CommonGroup, QStringLiteral("MENU_MAIN")), 0);
    softKey->setClickedSlot(ZSoftKey::RIGHT, this, [this] { mainmenu(); });
}

void ScreenX::showLockedSoftKeys()
{
    // The keypad is locked: the left key opens no menu and the right one asks to unlock.
    softKey->setOptMenu(ZSoftKey::LEFT, nullptr);
    softKey->setText(ZSoftKey::LEFT, QString(), 0);
    softKey->setText(ZSoftKey::RIGHT, desk.unlockText, 0);
    softKey->setClickedSlot(ZSoftKey::RIGHT, this, [this] { Desbloquear(); });
}

void ScreenX::RecargarMenu()
{
    if (!hasFocus())
        return;
    desk.knownTheme = Lookup::currentTheme();
    for (const auto &[item, look] : FixedItems)
        optionsMenu->changeItem(item, menuText(look.text), menuIcon(look.icon));
    // The icons of the two radio items follow the theme too.
    shownAirplaneText = shownBluetoothText = nullptr;
    CheckAvion();
    const ItemLook bluetooth = bluetoothLook();
    shownBluetoothText = bluetooth.text;
    optionsMenu->changeItem(BluetoothItem, menuText(bluetooth.text), menuIcon(bluetooth.icon));
}

void ScreenX::CheckAvion()
{
    // Most ticks find the item as it is: only a change rebuilds it.
    const ItemLook look = airplaneLook();
    if (qstrcmp(look.text, shownAirplaneText) == 0)
        return;
    shownAirplaneText = look.text;
    optionsMenu->changeItem(Airplane, menuText(look.text), menuIcon(look.icon));
}

void ScreenX::CheckBT()
{
    Ezx::runPendingEvents();
    // Whatever ran meanwhile may have built a new menu; the current one is refreshed.
    const ItemLook look = bluetoothLook();
    if (qstrcmp(look.text, shownBluetoothText) == 0)
        return;
    shownBluetoothText = look.text;
    optionsMenu->changeItem(BluetoothItem, menuText(look.text), menuIcon(look.icon));
}
