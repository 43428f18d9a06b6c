// The shortcut bar: the window of five shortcuts from the configuration, the highlighted slot,
// the arrows and the name label, the music controls in the same slots, and the slide out of
// view and back. The rules themselves are in barwindow.cpp.

#include "barwindow.h"
#include "configfiles.h"
#include "devicefile.h"
#include "devicepath.h"
#include "devicepicture.h"
#include "globals.h"
#include "iconsource.h"
#include "language.h"
#include "res_icon_reader.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "zconfig.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscrollpanel.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcBar, "sorbenix.bar", QtInfoMsg)

constexpr int ArrowSize = 7;

// A picture that cannot be loaded leaves the previous one.
void keepIfLoaded(QPixmap &target, const QPixmap &loaded)
{
    if (!loaded.isNull())
        target = loaded;
}

QPixmap phonePicture(const QString &phonePath)
{
    return QPixmap::fromImage(Ezx::DevicePicture::image(Ezx::devicePath(phonePath)));
}

QPixmap placeholder()
{
    return QPixmap::fromImage(
        Ezx::DevicePicture::image(appDir + QLatin1String(Files::Placeholder)));
}

QPixmap scaledSquare(const QPixmap &pixmap, int size)
{
    if (pixmap.isNull() || size <= 0)
        return QPixmap();
    return pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::array<QPoint, BarWindow::Slots> slotPlaces()
{
    return { QPoint(iconLeft1, iconTop1), QPoint(iconLeft2, iconTop2), QPoint(iconLeft3, iconTop3),
        QPoint(iconLeft4, iconTop4), QPoint(iconLeft5, iconTop5) };
}

} // namespace

void ScreenX::CargarProgramas()
{
    QPixmap *const slotPixmaps[]
        = { &slotPixmap1, &slotPixmap2, &slotPixmap3, &slotPixmap4, &slotPixmap5 };

    if (musicMode != 0) {
        keepIfLoaded(arrowPixmap1, placeholder());
        keepIfLoaded(arrowPixmap2, placeholder());
        if (activePlayer == 1) {
            keepIfLoaded(slotPixmap1, iconReader().getIcon(QStringLiteral("media_player_std")));
        } else {
            // The player's cover goes into slotPixmap1.
            getTrackInfo();
            getAlbumArt();
        }
        keepIfLoaded(slotPixmap2, placeholder());
        keepIfLoaded(slotPixmap3, iconReader().getIcon(QStringLiteral("mp_prev_unp_nav")));
        keepIfLoaded(slotPixmap4, iconReader().getIcon(QStringLiteral("mp_play_unp_nav")));
        keepIfLoaded(slotPixmap5, iconReader().getIcon(QStringLiteral("mp_next_unp_nav")));
        return;
    }

    const ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), false);
    const QString programs = QStringLiteral("PROGRAMS");
    programCount = config.readNumEntry(
        QStringLiteral("AM"), QStringLiteral("Icons"), 0, Ezx::Numbers::Count);
    const BarWindow::Window window
        = BarWindow::shortcuts(barStyle, firstVisibleIcon, carouselStart, programCount);
    carouselStart = window.carouselStart;

    QString *const names[] = { &slotName1, &slotName2, &slotName3, &slotName4, &slotName5 };
    QString *const execs[] = { &slotExec1, &slotExec2, &slotExec3, &slotExec4, &slotExec5 };
    for (int k = 0; k < BarWindow::Slots; ++k) {
        const int number = window.numbers[k];
        // Entries past AM/Icons are leftovers of deleted shortcuts, not shortcuts.
        if (number < 1 || number > programCount) {
            names[k]->clear();
            execs[k]->clear();
            continue;
        }
        *names[k] = config.readEntry(programs, QStringLiteral("Program%1").arg(number));
        *execs[k] = config.readEntry(programs, QStringLiteral("Exec%1").arg(number));
        const Icons::IconSource icon = Icons::iconSource(
            config.readEntry(programs, QStringLiteral("Icon%1").arg(number)), *execs[k]);
        const QPixmap loaded
            = icon.themeIcon ? iconReader().getIcon(icon.value) : phonePicture(icon.value);
        if (loaded.isNull())
            qCDebug(lcBar) << "no icon for shortcut" << number << icon.value;
        keepIfLoaded(*slotPixmaps[k], loaded);
    }

    if (const auto icons = BarWindow::arrowIcons(barPosition)) {
        const BarWindow::Arrows shown = BarWindow::arrows(barStyle, firstVisibleIcon, programCount);
        keepIfLoaded(
            arrowPixmap1, shown.first ? iconReader().getIcon(icons->first) : placeholder());
        keepIfLoaded(
            arrowPixmap2, shown.second ? iconReader().getIcon(icons->second) : placeholder());
    }

    if (barStyle == BarWindow::FixedStyle)
        selectedSlot = fixedSlot;
}

void ScreenX::RecargarIconos()
{
    if (musicMode != 0) {
        musicControls();
        return;
    }

    if (reloadIcons == 1) {
        CheckPositions();
        CargarProgramas();
    }

    ZImage *const images[] = { slotImage1, slotImage2, slotImage3, slotImage4, slotImage5 };
    const QPixmap *const slotPixmaps[]
        = { &slotPixmap1, &slotPixmap2, &slotPixmap3, &slotPixmap4, &slotPixmap5 };
    const QString *const names[] = { &slotName1, &slotName2, &slotName3, &slotName4, &slotName5 };
    const int sizes[] = { iconSize1, iconSize2, iconSize3, iconSize4, iconSize5 };
    const auto places = slotPlaces();
    QString shownName;
    for (int k = 0; k < BarWindow::Slots; ++k) {
        const bool highlighted = selectionHidden == 0 && selectedSlot == k + 1;
        const BarWindow::SlotPlace slot
            = BarWindow::slotPlace(places[k], sizes[k], selectedIconSize, highlighted);
        if (highlighted)
            shownName = *names[k];
        images[k]->setPixmap(scaledSquare(*slotPixmaps[k], slot.size));
        desktopPanel->moveChild(images[k], slot.at.x(), slot.at.y());
    }

    if (reloadIcons == 1) {
        arrowImage1->setPixmap(scaledSquare(arrowPixmap1, ArrowSize));
        arrowImage2->setPixmap(scaledSquare(arrowPixmap2, ArrowSize));
        const bool nameShown = iconTextEnabled == QLatin1String("Yes") && !shownName.isEmpty();
        iconTextLabel->setText(nameShown ? Language::translate(shownName) : QString());
    }

    desktopPanel->moveChild(nowPlayingLabel, Ezx::Screen::Parked, Ezx::Screen::Parked);
}

// The music-control mode: the player's icon or the cover, and previous, play and next.
void ScreenX::musicControls()
{
    CargarProgramas();
    iconTextLabel->setText(QString());
    arrowImage1->setPixmap(arrowPixmap2);
    arrowImage2->setPixmap(arrowPixmap2);
    desktopPanel->moveChild(slotImage2, Ezx::Screen::Parked, Ezx::Screen::Parked);
    slotImage2->setPixmap(slotPixmap2);

    const auto layout = BarWindow::musicLayout(barPosition, activePlayer, slotPlaces());
    if (!layout)
        return;
    ZImage *const images[] = { slotImage1, slotImage2, slotImage3, slotImage4, slotImage5 };
    const QPixmap *const slotPixmaps[]
        = { &slotPixmap1, &slotPixmap2, &slotPixmap3, &slotPixmap4, &slotPixmap5 };
    for (int k = 0; k < BarWindow::Slots; ++k) {
        images[k]->setPixmap(scaledSquare(*slotPixmaps[k], layout->sizes[k]));
        if (k != 1)
            desktopPanel->moveChild(images[k], layout->places[k].x(), layout->places[k].y());
    }
    const QPoint label
        = layout->nowPlaying.value_or(QPoint(Ezx::Screen::Parked, Ezx::Screen::Parked));
    desktopPanel->moveChild(nowPlayingLabel, label.x(), label.y());
}

void ScreenX::focusInEvent(QFocusEvent *event)
{
    ZKbMainWidget::focusInEvent(event);
    if (slidePaused) {
        slidePaused = false;
        iconTimer->start();
    }
}

void ScreenX::timerTick()
{
    // Keys and the bar stay together: the slide waits while something else has the keys, and
    // nothing ticks while it waits.
    if (!hasFocus()) {
        iconTimer->stop();
        slidePaused = true;
        return;
    }
    reloadIcons = 0;

    if (const auto delta = BarWindow::slideDelta(barPosition, barHidden)) {
        int *const lefts[] = { &iconLeft1, &iconLeft2, &iconLeft3, &iconLeft4, &iconLeft5 };
        const int tops[] = { iconTop1, iconTop2, iconTop3, iconTop4, iconTop5 };
        ZImage *const images[] = { slotImage1, slotImage2, slotImage3, slotImage4, slotImage5 };
        for (int k = 0; k < BarWindow::Slots; ++k) {
            *lefts[k] += *delta;
            desktopPanel->moveChild(images[k], *lefts[k], tops[k]);
        }
    }

    // An unknown bar position does not move, but its slide still ends: the centre key waits
    // for the timer to stop.
    if (slideStep < BarWindow::SlideTicks - 1) {
        ++slideStep;
        return;
    }
    iconTimer->stop();
    slideStep = 0;
    if (barHidden == 0) {
        // Back in view: the shortcuts, arrows and name come back where they were.
        reloadIcons = 1;
        RecargarIconos();
    } else {
        RecargarIconos();
        const QPixmap empty = placeholder();
        if (!empty.isNull()) {
            arrowImage1->setPixmap(empty);
            arrowImage2->setPixmap(empty);
        }
    }
}
