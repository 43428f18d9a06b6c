// The desktop's window build: every element is created here once, parked off-screen until
// the layout places it.

#include "analoghands.h"
#include "desktopstate.h"
#include "globals.h"
#include "pendingevents.h"
#include "phoneclock.h"
#include "qcopchannelwatcher.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "wirenames.h"
#include "zapplication.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscrollpanel.h"
#include "zsoftkey.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace {
constexpr int ClockTickMs = 5000;
} // namespace

// Labels start empty, outlined in the theme's colours (LeerDatos() has read them).
ZLabel *ScreenX::newLabel(Qt::Alignment alignment)
{
    auto *label = new ZLabel(this, nullptr, 0, 85);
    label->setText(QString());
    label->setAlignment(int(alignment));
    label->setOutline(true, QColor::fromRgb(QRgb(desk.skinOutlineColor)),
        QColor::fromRgb(QRgb(desk.skinTextColor)));
    return label;
}

void ScreenX::buildWindow()
{
    const int hdrH = headerSize().height();

    // The hands lie over the background and under every element, as if drawn into it.
    analogHands = new AnalogHands(this);
    analogHands->hide();
    analogHands->lower();

    desktopPanel = new ZScrollPanel(this, "desktopPanel", 0, 4);
    desktopPanel->resize(240, 320);
    // The background covers the header area too.
    backgroundImage = new ZImage(desktopPanel, "backgroundImage");
    desktopPanel->addChild(backgroundImage, 0, -hdrH);

    LeerDatos();

    for (int k = 0; k < DesktopState::Slots; ++k) {
        slotImage[k]
            = new ZImage(desktopPanel, qPrintable(QStringLiteral("slotImage%1").arg(k + 1)));
        desktopPanel->addChild(slotImage[k], Ezx::Screen::Parked, Ezx::Screen::Parked);
    }
    const std::pair<ZImage **, const char *> arrows[]
        = { { &arrowImage1, "arrowImage1" }, { &arrowImage2, "arrowImage2" } };
    for (const auto &[image, name] : arrows) {
        *image = new ZImage(desktopPanel, name);
        desktopPanel->addChild(*image, Ezx::Screen::Parked, Ezx::Screen::Parked);
    }

    // The theme's size has no lower bound; QFont takes only sizes above 0.
    QFont themeFont = font();
    if (desk.skinFontSize > 0)
        themeFont.setPixelSize(desk.skinFontSize);

    iconTextLabel = newLabel(Qt::AlignCenter);
    iconTextLabel->setObjectName(QStringLiteral("iconTextLabel"));
    iconTextLabel->setGeometry(Ezx::Screen::Parked, Ezx::Screen::Parked, 200, 40);
    desktopPanel->addChild(iconTextLabel, Ezx::Screen::Parked, Ezx::Screen::Parked);
    iconTextLabel->setFont(themeFont);

    dateLabel = newLabel(Qt::AlignLeft);
    dateLabel->setObjectName(QStringLiteral("dateLabel"));
    dateLabel->setGeometry(100, 40, 100, 40);
    dateLabel->setFont(themeFont);
    // The notes label sits on the window itself, not on the panel: its y includes the header.
    notesLabel = newLabel(Qt::AlignLeft);
    notesLabel->setObjectName(QStringLiteral("notesLabel"));
    notesLabel->setGeometry(240, 30, Ezx::Screen::Parked, Ezx::Screen::Parked);
    notesLabel->setFont(themeFont);
    // A note wider than its place keeps its start.
    notesLabel->setTruncateString(QStringLiteral("…"));
    timeLabel = newLabel(Qt::AlignRight);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setGeometry(100, 40, 100, 40);
    timeLabel->setFont(themeFont);
    timeLabel->setGlyphPictures(true);
    desktopPanel->addChild(dateLabel, Ezx::Screen::Parked, Ezx::Screen::Parked);
    desktopPanel->addChild(timeLabel, Ezx::Screen::Parked, Ezx::Screen::Parked);

    sysInfoLabel1 = newLabel(Qt::AlignLeft);
    sysInfoLabel1->setObjectName(QStringLiteral("sysInfoLabel1"));
    sysInfoLabel2 = newLabel(Qt::AlignLeft);
    sysInfoLabel2->setObjectName(QStringLiteral("sysInfoLabel2"));
    sysInfoLabel3 = newLabel(Qt::AlignLeft);
    sysInfoLabel3->setObjectName(QStringLiteral("sysInfoLabel3"));
    nowPlayingLabel = newLabel(Qt::AlignLeft);
    nowPlayingLabel->setObjectName(QStringLiteral("nowPlayingLabel"));
    nowPlayingLabel->setGeometry(Ezx::Screen::Parked, Ezx::Screen::Parked, 146, 30);
    QFont nowPlayingFont = font();
    nowPlayingFont.setPixelSize(13);
    nowPlayingLabel->setFont(nowPlayingFont);
    for (ZLabel *label : { nowPlayingLabel, sysInfoLabel1, sysInfoLabel2, sysInfoLabel3 })
        desktopPanel->addChild(label, Ezx::Screen::Parked, Ezx::Screen::Parked);
    // The system figures change on every tick.
    for (ZLabel *label : { sysInfoLabel1, sysInfoLabel2, sysInfoLabel3 })
        label->setGlyphPictures(true);

    auto *app = static_cast<ZApplication *>(QCoreApplication::instance());
    connect(app, &ZApplication::sliderStatusChanged, this, &ScreenX::Slider);
    connect(app, &ZApplication::askReturnToIdle, this, &ScreenX::Salir);
    connect(app, &ZApplication::signalThemeChange, this, &ScreenX::Salir);
    connect(app, &ZApplication::signalLanguageChange, this, &ScreenX::chLanguage);

    setContentWidget(desktopPanel);
    softKey = new ZSoftKey(nullptr, this, this);
    BuildOptionsMenu();
    SetupSoftKeys();
    setSoftKey(softKey);
    addressBookWatch = new QCopChannelWatcher(QLatin1String(Ezx::Wire::AddressBookChannel), this);

    const std::pair<ZImage **, const char *> clockImages[] = { { &clockImage1, "clockImage1" },
        { &clockImage2, "clockImage2" }, { &clockImage3, "clockImage3" },
        { &clockImage4, "clockImage4" }, { &calendarImage1, "calendarImage1" },
        { &calendarImage2, "calendarImage2" }, { &calendarImage3, "calendarImage3" },
        { &calendarImage4, "calendarImage4" }, { &albumArtImage, "albumArtImage" } };
    for (const auto &[image, name] : clockImages) {
        *image = new ZImage(desktopPanel, name);
        desktopPanel->addChild(*image, Ezx::Screen::Parked, Ezx::Screen::Parked);
    }

    connect(clockTimer, &QTimer::timeout, this, &ScreenX::Clocktick);
    // A coarse timer may fire a little early, before the minute its tick is aimed at.
    clockTimer->setTimerType(Qt::PreciseTimer);
    clockTimer->start(ClockTickMs);
    desk.clockReload = QStringLiteral("Yes");
    desk.lastWallpaperChange = desk.wallpaperCheckTime = Ezx::PhoneClock::now();

    setFocusPolicy(Qt::StrongFocus);
    iconTimer = new QTimer(this);
    connect(iconTimer, &QTimer::timeout, this, &ScreenX::timerTick);

    // Lets the soft-key bar settle: the layout uses its height.
    Ezx::runPendingEvents();
    CheckPositions();
    Recargar();
    RecargarIconos();
    Clocktick();
    watchFiles();
}
