// The desktop's construction in its order of steps, Salir() and the teardown.

#include "desktopstate.h"
#include "globals.h"
#include "language.h"
#include "lookup.h"
#include "phoneclock.h"
#include "qcopchannel.h"
#include "screenx.h"
#include "startup.h"
#include "wirenames.h"
#include "zapplication.h"
#include "zcalls.h"
#include "zoptionsmenu.h"
#include "zprofile.h"
#include "zsoftkey.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
}

ScreenX::ScreenX(QWidget *, const char *, int)
    : ZKbMainWidget(2, nullptr, "ZMainWidget", 1)
{
    // The start-up's channels are asked for together and its questions about other programs'
    // channels answered from one look at the bus: the daemon is waited for once, when the
    // desktop is built, before its first frame.
    const QCopChannel::RegistrationBatch registrations;
    appDir = Startup::appDirFrom(QCoreApplication::arguments().value(0));

    languageFile = Lookup::languageFile(appDir);
    Language::useForKitDialogs();
    Startup::dumpRegistry();
    Startup::restoreConfiguration(appDir);
    desk.knownTheme = Lookup::currentTheme();

    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("clockTimer"));
    m_dialer = newDialer();
    m_profile = newProfilePopup();

    buildWindow();
    static_cast<ZApplication *>(QCoreApplication::instance())->showMainWidget(this);
    Startup::unlockKeypad();
    listenOnChannels();
    Startup::startWindowServerIfMarked();
}

// The menu goes first: if its parent were deleted before it, this pointer would dangle. Deleting a
// child also takes it off its parent's list, so Qt's own child cleanup does not delete it again.
ScreenX::~ScreenX()
{
    // The menu is a child of the bar (or of the window while it is shown).
    delete optionsMenu;
    optionsMenu = nullptr;
    delete softKey;
    softKey = nullptr;
}

zCalls *ScreenX::newDialer()
{
    auto *dialer = new zCalls(languageFile);
    // The desktop now owns the dialer. The flags are passed again because setParent() with a
    // parent alone would reset them.
    dialer->setParent(this, dialer->windowFlags());
    connect(dialer, &zCalls::closed, this, &ScreenX::cancelcall);
    // Queued: the dialer's key handler and its modal run return first.
    connect(dialer, &zCalls::imeiAsked, this, &ScreenX::showIMEI, Qt::QueuedConnection);
    connect(dialer, &zCalls::versionsAsked, this, &ScreenX::showFLEX, Qt::QueuedConnection);
    return dialer;
}

zProfile *ScreenX::newProfilePopup()
{
    auto *profile = new zProfile(languageFile);
    profile->setParent(this, profile->windowFlags());
    connect(profile, &zProfile::closed, this, &ScreenX::cancelcall);
    return profile;
}

void ScreenX::listenIfRegistered(const char *channel, ChannelSlot slot)
{
    const QString name = QLatin1String(channel);
    // Checked once per call: a channel registered later gets no receiver from this call.
    if (!QCopChannel::isRegistered(name))
        return;
    auto *receiver = new QCopChannel(name, this);
    connect(receiver, &QCopChannel::received, this, slot);
}

void ScreenX::listenOnChannels()
{
    listenIfRegistered(Ezx::Wire::HardKeyChannel, &ScreenX::Presionado);
    listenIfRegistered(Ezx::Wire::NotificationChannel, &ScreenX::NotiNueva);
    desk.missedCalls = 0;
    desk.missedMessages = 0;
    listenIfRegistered(Ezx::Wire::SystemChannel, &ScreenX::nLCD);
    listenIfRegistered(Ezx::Wire::SorbenixChannel, &ScreenX::SBstatus);
}

void ScreenX::Salir()
{
    desk.selectionHidden = 1;
    RecargarIconos();
    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    if (app->getAppChannelName() == QLatin1String(Ezx::Wire::SorbenixChannel))
        app->exec();
}

void ScreenX::returnToStart()
{
    // What a fresh start on this phone would give: the desktop's memory (the highlight, the
    // bar's slide and carousel, the notes rotation, the keys held) from its first values, the
    // language, the keypad and the layout as the constructor has them.
    iconTimer->stop();
    desk = DesktopState();
    languageFile = Lookup::languageFile(appDir);
    Startup::unlockKeypad();
    desk.lastWallpaperChange = desk.wallpaperCheckTime = Ezx::PhoneClock::now();
    relayout();
}

void ScreenX::cancelcall()
{
    // The keys pressed while the popup was open were the popup's.
    desk.popupOpen = 0;
    desk.keyRepeatCount = 0;
    desk.heldKey = 0;
}
