#pragma once
// The idle screen's main widget: the desktop, its timers, popups and channel receivers. It
// lives for the whole run; its elements are built once and only moved, restyled or parked.
//
// This header is the class's index: its members are grouped by the behaviour they serve, each
// group naming the one file that defines it. What the desktop remembers between events (layout,
// shortcut bar, clocks, keys) is DesktopState's (desktop/desktopstate.h, the one instance desk);
// what other areas share too is in app/globals.h.

#include "desktopstate.h"
#include "wallpaperchanger.h"
#include "zkbmainwidget.h"

#include <QBuffer>
#include <QByteArray>
#include <QMovie>
#include <QPixmap>

#include <array>

class AnalogHands;
class LiveReload;
class QCopChannel;
class QCopChannelWatcher;
class QTimer;
class ZImage;
class ZLabel;
class ZOptionsMenu;
class ZScrollPanel;
class ZSoftKey;
class zCalls;
class zProfile;

class ScreenX : public ZKbMainWidget
{
    Q_OBJECT
public:
    // Life cycle (desktop/lifecycle.cpp). The arguments are the platform's; the desktop always
    // builds itself as a top-level window.
    ScreenX(QWidget *parent, const char *name, int flags);
    ~ScreenX() override;

    zCalls *dialer() const { return m_dialer; }
    zProfile *profilePopup() const { return m_profile; }
    ZSoftKey *softKeyBar() const { return softKey; }
    ZScrollPanel *panel() const { return desktopPanel; }
    ZOptionsMenu *optionMenu() const { return optionsMenu; }
    // True once "restart()" came: the program starts itself again when its loop has ended.
    bool restartAsked() const { return m_restartAsked; }

public Q_SLOTS:
    // Life cycle (desktop/lifecycle.cpp): the application asks to quit; a popup has closed;
    // the desktop goes back to the state the program starts in ("reset()" on its channel).
    void Salir();
    void cancelcall();
    void returnToStart();

    // Layout (desktop/layout.cpp).
    void LeerDatos();
    void CheckPositions();
    void ScreenOptions();
    // Lays the desktop out again from its files, as after the screen options.
    void relayout();

    // Wallpaper and wallpaper changer (desktop/wallpaper.cpp).
    void Recargar();
    void Walltimertick();

    // Shortcut bar (desktop/shortcutbar.cpp).
    void CargarProgramas();
    void RecargarIconos();
    void timerTick(); // a step of the bar's slide

    // Clocks and calendar (desktop/clock.cpp).
    void Clocktick();
    void ShowClock();
    void AnalogClock();
    void readWallClock();

    // System information (desktop/sysinfo.cpp).
    void SystemInfo();

    // The program's own channel (desktop/ownchannel.cpp): the player's news, "reload()",
    // "reset()", "restart()".
    void SBstatus(const QByteArray &msg, const QByteArray &data);

    // Now playing (desktop/nowplaying.cpp).
    void getAlbumArt();
    void getTrackInfo();

    // Missed events (desktop/missedevents.cpp).
    void NotiNueva(const QByteArray &msg, const QByteArray &payload);
    void clearNoti();
    void aStatus(const QByteArray &msg, const QByteArray &payload);

    // Keys (desktop/keys.cpp): the hardware-key broadcast and the highlight's moves.
    void Presionado(const QByteArray &msg, const QByteArray &payload);
    void Izquierda();
    void Derecha();

    // Button programs (desktop/buttonprograms.cpp).
    void RunProg(int n);

    // Soft keys and options menu (desktop/softkeys.cpp).
    void RecargarMenu();
    void CheckAvion();
    void CheckBT();

    // Phone actions (desktop/phoneactions.cpp).
    void Slider();
    void chLanguage();
    void nLCD(const QByteArray &msg, const QByteArray &data);
    void mainmenu();
    void CargarMenu(const QString &name);
    void bloquear();
    void DesbloquearAhora();
    void Desbloquear();
    void ModoAvion();
    void Bluetooth();
    void CamButton();
    void CreateSMS();
    void Alarm();

    // Device information (desktop/deviceinfo.cpp).
    void showIMEI();
    void showFLEX();

protected:
    // Keys (desktop/keys.cpp).
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Shortcut bar (desktop/shortcutbar.cpp): a slide paused without the keys goes on.
    void focusInEvent(QFocusEvent *event) override;
    // Phone actions (desktop/phoneactions.cpp): a repaint with the focus queues the checks below.
    void paintEvent(QPaintEvent *event) override;

private:
    using ChannelSlot = void (ScreenX::*)(const QByteArray &, const QByteArray &);

    // The program's own channel (desktop/ownchannel.cpp): "restart()" came.
    bool m_restartAsked = false;

    // Life cycle (desktop/lifecycle.cpp).
    void listenOnChannels();
    void listenIfRegistered(const char *channel, ChannelSlot slot);
    // The waiting dialer and profile popup, connected to the desktop.
    zCalls *newDialer();
    zProfile *newProfilePopup();
    QTimer *clockTimer = nullptr;
    zCalls *m_dialer = nullptr;
    zProfile *m_profile = nullptr;

    // Window build (desktop/windowbuild.cpp): every element, once.
    void buildWindow();
    ZLabel *newLabel(Qt::Alignment alignment);
    ZScrollPanel *desktopPanel = nullptr;
    ZImage *backgroundImage = nullptr;
    std::array<ZImage *, DesktopState::Slots> slotImage {}; // slot k at k - 1
    ZImage *arrowImage1 = nullptr, *arrowImage2 = nullptr;
    ZLabel *iconTextLabel = nullptr;
    ZLabel *dateLabel = nullptr;
    ZLabel *notesLabel = nullptr;
    ZLabel *timeLabel = nullptr;
    ZLabel *sysInfoLabel1 = nullptr, *sysInfoLabel2 = nullptr, *sysInfoLabel3 = nullptr;
    ZLabel *nowPlayingLabel = nullptr;
    ZImage *clockImage1 = nullptr, *clockImage2 = nullptr, *clockImage3 = nullptr,
           *clockImage4 = nullptr;
    ZImage *calendarImage1 = nullptr, *calendarImage2 = nullptr, *calendarImage3 = nullptr,
           *calendarImage4 = nullptr;
    ZImage *albumArtImage = nullptr;

    // Layout (desktop/layout.cpp).
    // The skin layout's own places (skin file of selectedSkin) and the standard notes line;
    // the last steps of CheckPositions().
    void layoutSkin(int hdrH);
    void layoutStandardNotes(int hdrH);
    // After a theme change: the standard layout's labels in the new theme's text style.
    void restyleForTheme();
    QString styledTheme; // the theme whose text style the labels wear

    // Live reload (desktop/livereload.cpp): watches the files the layout just read.
    void watchFiles();
    LiveReload *liveReload = nullptr;

    // Wallpaper (desktop/wallpaper.cpp).
    // The interval check of the changer, a step of every ShowClock().
    void wallpaperIntervalCheck();
    // The shown background as a screen-sized canvas to draw decorations on.
    QPixmap screenCanvas() const;
    QPixmap wallpaperPixmap; // the last composed picture (no hands): the analog clock's base
    QPixmap basePixmap; // work pixmap of the bar base
    QPixmap facePixmap; // the analog clock face
    QRect analogFace; // where the face was drawn, screen coordinates
    // The theme wallpaper wallpaperPixmap was composed from; null when it shows another one.
    QString composedThemeWallpaper;
    // The changer's folder as last listed (Walltimertick()).
    WallpaperChanger::FolderListing wallpaperFolder;
    // The animation's bytes, read through the device files' door; the movie plays from them.
    QBuffer wallpaperMovieData;
    QMovie wallpaperMovie;

    // Shortcut bar (desktop/shortcutbar.cpp).
    void musicControls();
    QTimer *iconTimer = nullptr; // the slide's timer
    // The shortcut shown in each slot: its name, its command (what the centre key starts) and
    // its picture as loaded; RecargarIconos() scales copies, so the loaded picture stays sharp.
    // Index k - 1 holds slot k.
    std::array<QString, DesktopState::Slots> slotName;
    std::array<QString, DesktopState::Slots> slotExec;
    std::array<QPixmap, DesktopState::Slots> slotPixmap;
    QPixmap arrowPixmap1, arrowPixmap2; // left or up, right or down
    // A slide that lost the keys waits, its timer stopped, until the desktop has them again.
    bool slidePaused = false;

    // Clocks (desktop/clock.cpp).
    // Keeps the clock timer's ticks just after the minute (after a start, an interval change or
    // a clock that moved), so the desktop changes with the header.
    void alignClockTick();
    QTimer *clockAligner = nullptr;
    // Loads every picture the skin's image clock can show, so no tick decodes one.
    void preloadClockPictures(const QString &skinDir, bool valueMode);
    // The system information and the clock shown again from the event loop, once for a burst
    // of the messages that ask for it (hard keys, notices).
    void showClockSoon();
    bool clockShowPosted = false;
    AnalogHands *analogHands = nullptr; // over the face drawn into the background

    // Now playing (desktop/nowplaying.cpp): "UPDATE_MUSIC" and "UPDATE_SCREEN".
    void musicUpdated();
    void playerLeft();

    // Keys (desktop/keys.cpp): the two stages of a key press; false where a step stops it.
    bool keyFirstStage(int key);
    bool keySecondStage(int key);
    bool centreKey();
    bool callKey();
    bool volumeKey(int key);
    void openDialer(const QString &first);
    void askToQuit();
    void musicKey(bool longPress);
    void stepAlongBar(bool forward);
    // A window of the program (or the options menu) is open above the desktop: the desktop's
    // own key handling waits. Read from the windows, never from a flag that a slot resets.
    bool windowOpenAbove() const;

    // Soft keys and options menu (desktop/softkeys.cpp).
    void BuildOptionsMenu();
    void SetupSoftKeys();
    // The soft keys of the locked keypad: no options menu, the right key asks to unlock.
    void showLockedSoftKeys();
    ZSoftKey *softKey = nullptr;
    ZOptionsMenu *optionsMenu = nullptr;
    // The texts the radio items show (a language key each): a tick changes an item only when
    // its state changed.
    const char *shownAirplaneText = nullptr;
    const char *shownBluetoothText = nullptr;

    // Phone actions (desktop/phoneactions.cpp).
    // The automatic keypad lock, a step of every clock tick.
    void keypadLockStep();
    // What a focused repaint checks (the platform's lock, pending kills), run after painting.
    void focusedRepaintChecks();
    bool platformLockSeen = false; // the platform's lock was on since the desktop locked
    bool repaintChecksQueued = false;
    // Whether the address book runs, as the bus daemon tells: the checks ask no round trip.
    QCopChannelWatcher *addressBookWatch = nullptr;

    // Device information (desktop/deviceinfo.cpp).
    // Ends the dialer's run and puts a fresh dialer in its place.
    void dismissDialer();
};
