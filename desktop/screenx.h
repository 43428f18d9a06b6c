#pragma once
// The idle screen's main widget: the desktop, its timers, popups and channel receivers. It
// lives for the whole run; its elements are built once and only moved, restyled or parked.
// Its member functions are defined in the files of the folder that owns each behaviour.

#include "zkbmainwidget.h"

#include <QByteArray>
#include <QMovie>
#include <QPixmap>

class AnalogHands;
class LiveReload;
class QCopChannel;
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
    // The arguments are the platform's; the desktop always builds itself as a top-level window.
    ScreenX(QWidget *parent, const char *name, int flags);
    ~ScreenX() override;

    zCalls *dialer() const { return m_dialer; }
    zProfile *profilePopup() const { return m_profile; }
    ZSoftKey *softKeyBar() const { return softKey; }
    ZScrollPanel *panel() const { return desktopPanel; }
    ZOptionsMenu *optionMenu() const { return optionsMenu; }

public Q_SLOTS:
    void RecargarIconos();
    void Slider();
    void Salir();
    void cancelcall();
    void chLanguage();
    void SBstatus(const QByteArray &msg, const QByteArray &data);
    void Presionado(const QByteArray &msg, const QByteArray &data);
    // Missed events (popups/missedevents.cpp).
    void NotiNueva(const QByteArray &msg, const QByteArray &data);
    void clearNoti();
    void aStatus(const QByteArray &msg, const QByteArray &data);
    void nLCD(const QByteArray &msg, const QByteArray &data);
    void timerTick();
    void mainmenu();
    void CargarMenu(const QString &name);
    void getAlbumArt();
    void getTrackInfo();
    void SystemInfo();
    void RecargarMenu();
    void CheckAvion();
    void CheckBT();
    void RunProg(int n); // messaging/runprog.cpp

    // Phone actions (input/phoneactions.cpp); Slider(), chLanguage(), nLCD(), mainmenu() and
    // CargarMenu() above.
    void bloquear();
    void DesbloquearAhora();
    void Desbloquear();
    void ModoAvion();
    void Bluetooth();
    void CamButton();
    void CreateSMS();
    void Alarm();

    // Device information (input/deviceinfo.cpp).
    void showIMEI();
    void showFLEX();

    // Layout (desktop/layout.cpp).
    void LeerDatos();
    void CheckPositions();
    void ScreenOptions();
    // Lays the desktop out again from its files, as after the screen options.
    void relayout();

    // Wallpaper (desktop/wallpaper.cpp).
    void Recargar();
    void Walltimertick();

    // Shortcut bar (desktop/shortcutbar.cpp); RecargarIconos() and timerTick() above.
    void CargarProgramas();

    // Clocks (desktop/clock.cpp).
    void Clocktick();
    void ShowClock();
    void AnalogClock();
    void readWallClock();

    // Keys (input/keys.cpp).
    void Izquierda();
    void Derecha();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override; // desktop/shortcutbar.cpp
    void paintEvent(QPaintEvent *event) override;

private:
    // The two stages of a key press; false where a step stops the handling.
    bool keyFirstStage(int key);
    bool keySecondStage(int key);
    bool centreKey();
    bool callKey();
    bool volumeKey(int key);
    void openDialer(const QString &first);
    void askToQuit();
    void musicKey(bool longPress);
    void stepAlongBar(bool forward);

private:
    using ChannelSlot = void (ScreenX::*)(const QByteArray &, const QByteArray &);

    void buildWindow();
    void BuildOptionsMenu();
    void SetupSoftKeys();
    // The soft keys of the locked keypad: no options menu, the right key asks to unlock.
    void showLockedSoftKeys();
    // What a focused repaint checks (the platform's lock, pending kills), run after painting.
    void focusedRepaintChecks();
    // Ends the dialer's run and puts a fresh dialer in its place (input/deviceinfo.cpp).
    void dismissDialer();
    void listenOnChannels();
    void listenIfRegistered(const char *channel, ChannelSlot slot);
    ZLabel *newLabel(Qt::Alignment alignment);

    QTimer *clockTimer = nullptr;
    QTimer *iconTimer = nullptr;
    zCalls *m_dialer = nullptr;
    zProfile *m_profile = nullptr;
    ZSoftKey *softKey = nullptr;
    ZOptionsMenu *optionsMenu = nullptr;

    // Desktop elements.
    ZScrollPanel *desktopPanel = nullptr;
    ZImage *backgroundImage = nullptr;
    ZImage *slotImage1 = nullptr, *slotImage2 = nullptr, *slotImage3 = nullptr,
           *slotImage4 = nullptr, *slotImage5 = nullptr;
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

    // Pictures of the wallpaper and the shortcut bar.
    QPixmap pixmaps[14];
    QMovie wallpaperMovie;

    // Layout's own members.
    // The skin layout's own places (skin file of selectedSkin) and the standard notes line;
    // the last steps of CheckPositions().
    void layoutSkin(int hdrH);
    void layoutStandardNotes(int hdrH);
    // Watches the files the layout just read (desktop/livereload.cpp).
    void watchFiles();
    LiveReload *liveReload = nullptr;
    // After a theme change: the standard layout's labels in the new theme's text style.
    void restyleForTheme();
    QString styledTheme; // the theme whose text style the labels wear

    // Wallpaper's own members.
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

    // Shortcut bar's own members.
    // The shortcut shown in each slot: its name, its command (what the centre key starts) and
    // its picture as loaded; RecargarIconos() scales copies, so the loaded picture stays sharp.
    QString slotName1, slotName2, slotName3, slotName4, slotName5;
    QString slotExec1, slotExec2, slotExec3, slotExec4, slotExec5;
    QPixmap slotPixmap1, slotPixmap2, slotPixmap3, slotPixmap4, slotPixmap5;
    QPixmap arrowPixmap1, arrowPixmap2; // left or up, right or down
    void musicControls();
    // A slide that lost the keys waits, its timer stopped, until the desktop has them again.
    bool slidePaused = false;

    // Clocks' own members.
    void keypadLockStep(); // input/phoneactions.cpp
    // Keeps the clock timer's ticks just after the minute (after a start, an interval change or
    // a clock that moved), so the desktop changes with the header.
    void alignClockTick();
    QTimer *clockAligner = nullptr;
    // Loads every picture the skin's image clock can show, so no tick decodes one.
    void preloadClockPictures(const QString &skinDir, bool valueMode);
    AnalogHands *analogHands = nullptr; // over the face drawn into the background

    // Phone actions' own members.
    bool platformLockSeen = false; // the platform's lock was on since the desktop locked
    bool repaintChecksQueued = false;
};
