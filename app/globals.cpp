/*
 * Gives the program's shared state its storage and start values, which stand until other code
 * assigns them. No settings file is read here, so code running before the configuration is loaded
 * sees these literals, not the fallbacks in settingkeys.h. The icon reader is built on first
 * request instead.
 */
#include "globals.h"

#include "res_icon_reader.h"

QString appDir;
QString languageFile;

RES_ICON_Reader &iconReader()
{
    // A function-local static is constructed on the first call, so the reader is not built before
    // main() as a global object would be, and later calls return the same object.
    static RES_ICON_Reader reader;
    return reader;
}

// Upper case here, but "Yes"/"No" in the flags below: comparisons are case-sensitive, so keep each
// variable's own spelling.
QString lockState = QStringLiteral("NO");
int popupOpen = 0;
int idleSeconds = 0;
QString unlockText;

int screenOff = 0;
int btKillPending = 0;

QString themeWallpaper;
QString knownTheme;
QString selectedSkin;
QStringList wallpaperList;
QDateTime lastWallpaperChange;
QDateTime wallpaperCheckTime;
QString clockReload = QStringLiteral("No");
int clockInterval = 5000;

QString sysInfoEnabled = QStringLiteral("No");
QString notesEnabled = QStringLiteral("No");
// Empty until assigned, which matches none of the four positions.
QString barPosition;
QString sysInfoShowText = QStringLiteral("Yes");
QString sysInfoSingleLine;
QString iconTextEnabled = QStringLiteral("Yes");
int albumArtEnabled = 1;

int selectionHidden = 1;
int selectedSlot = 1;
int programCount = 5;
int carouselStart = 1;
int reloadIcons = 1;
int firstVisibleIcon = 0;
int barStyle = 0;
int barHidden = 0;
int barTop = 10;
int iconSize1 = 30, iconSize2 = 30, iconSize3 = 30, iconSize4 = 30, iconSize5 = 30;
int selectedIconSize = 40;
int fixedSlot = 3;

int musicMode = 0;
int activePlayer = 0;

int missedCalls = 0;
int missedMessages = 0;

int showAnalog = 0;
int showTextTime = 0;
int showTextDate = 0;
int wallChangerOn = 0;
int centerKeyMode = 0;
int iconLeft1 = 0, iconLeft2 = 0, iconLeft3 = 0, iconLeft4 = 0, iconLeft5 = 0;
int iconTop1 = 0, iconTop2 = 0, iconTop3 = 0, iconTop4 = 0, iconTop5 = 0;
int clockPosBase = 0;
int skinTextColor = 0;
int skinOutlineColor = 0;
int skinFontSize = 14;
int layoutDone = 0;
int notesLeft = 0, notesTop = 0;
int albumArtLeft = 0, albumArtTop = 0, albumArtWidth = 0, albumArtHeight = 0;
int slideStep = 0;

// Clocks.
int noteIndex = 0;
int lastHour = 0, lastMinute = 0, lastSecond = 0;
int lastDayOfWeek = 0, lastDay = 0, lastMonth = 0;

// Keys on the desktop.
int keyRepeatCount = 0;
// 0 stands for no key held.
int heldKey = 0;
int speakerVolume = 3;

// Settings dialogs.
int screenOptionsPage = 0;
QString editorMode = QStringLiteral("Teclas");
QString editorState = QStringLiteral("browser");
int shortcutCount = 0;
int buttonNumber = 1;
