// The desktop's window build: every element is created here once, parked off-screen until
// the layout places it.

#include "globals.h"
#include "lookup.h"
#include "phoneclock.h"
#include "screenx.h"
#include "zapplication.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscrollpanel.h"
#include "zsoftkey.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
constexpr int Parked = 321;
constexpr int ClockTickMs = 5000;
} // namespace

ZLabel *ScreenX::newLabel(Qt::Alignment alignment)
{
    const Lookup::ThemeFonts theme = Lookup::themeFonts();
    auto *label = new ZLabel(this, nullptr, 0, 85);
    label->setText(QString());
    label->setAlignment(int(alignment));
    label->setOutline(true, theme.outlineColor, theme.textColor);
    return label;
}

void ScreenX::buildWindow()
{
    const int hdrH = headerSize().height();

    desktopPanel = new ZScrollPanel(this, nullptr, 0, 4);
    desktopPanel->resize(240, 320);
    backgroundImage = new ZImage(desktopPanel);
    desktopPanel->addChild(backgroundImage, 0, -hdrH);

    const Lookup::ThemeFonts theme = Lookup::themeFonts();
    QFont themeFont = font();
    themeFont.setPixelSize(theme.textSize);

    for (ZImage **image : {&slotImage1, &slotImage2, &slotImage3, &slotImage4, &slotImage5,
                           &arrowImage1, &arrowImage2}) {
        *image = new ZImage(desktopPanel);
        desktopPanel->addChild(*image, Parked, Parked);
    }

    iconTextLabel = newLabel(Qt::AlignCenter);
    iconTextLabel->setGeometry(Parked, Parked, 200, 40);
    iconTextLabel->setFont(themeFont);
    desktopPanel->addChild(iconTextLabel, Parked, Parked);

    dateLabel = newLabel(Qt::AlignLeft);
    dateLabel->setGeometry(100, 40, 100, 40);
    dateLabel->setFont(themeFont);
    // The notes label sits on the window itself, not on the panel.
    notesLabel = newLabel(Qt::AlignLeft);
    notesLabel->setGeometry(240, 30, Parked, Parked);
    notesLabel->setFont(themeFont);
    timeLabel = newLabel(Qt::AlignRight);
    timeLabel->setGeometry(100, 40, 100, 40);
    timeLabel->setFont(themeFont);
    desktopPanel->addChild(dateLabel, Parked, Parked);
    desktopPanel->addChild(timeLabel, Parked, Parked);

    sysInfoLabel1 = newLabel(Qt::AlignLeft);
    sysInfoLabel2 = newLabel(Qt::AlignLeft);
    sysInfoLabel3 = newLabel(Qt::AlignLeft);
    nowPlayingLabel = newLabel(Qt::AlignLeft);
    nowPlayingLabel->setGeometry(Parked, Parked, 146, 30);
    QFont nowPlayingFont = font();
    nowPlayingFont.setPixelSize(13);
    nowPlayingLabel->setFont(nowPlayingFont);
    for (ZLabel *label : {nowPlayingLabel, sysInfoLabel1, sysInfoLabel2, sysInfoLabel3})
        desktopPanel->addChild(label, Parked, Parked);

    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    connect(app, &ZApplication::sliderStatusChanged, this, &ScreenX::Slider);
    connect(app, &ZApplication::askReturnToIdle, this, &ScreenX::Salir);
    connect(app, &ZApplication::signalThemeChange, this, &ScreenX::Salir);
    connect(app, &ZApplication::signalLanguageChange, this, &ScreenX::chLanguage);

    setContentWidget(desktopPanel);
    softKey = new ZSoftKey(nullptr, this, this);
    SetupSoftKeys();
    setSoftKey(softKey);

    for (ZImage **image : {&clockImage1, &clockImage2, &clockImage3, &clockImage4,
                           &calendarImage1, &calendarImage2, &calendarImage3, &calendarImage4,
                           &albumArtImage}) {
        *image = new ZImage(desktopPanel);
        desktopPanel->addChild(*image, Parked, Parked);
    }

    connect(clockTimer, &QTimer::timeout, this, &ScreenX::Clocktick);
    clockTimer->start(ClockTickMs);
    clockReload = QStringLiteral("Yes");
    lastWallpaperChange = wallpaperCheckTime = Ezx::PhoneClock::now();

    setFocusPolicy(Qt::StrongFocus);
    iconTimer = new QTimer(this);
    connect(iconTimer, &QTimer::timeout, this, &ScreenX::timerTick);

    QCoreApplication::processEvents();
    RecargarIconos();
    Clocktick();
}
