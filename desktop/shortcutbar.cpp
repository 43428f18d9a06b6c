// The shortcut bar: the window of five shortcuts from the configuration, the highlighted slot,
// the arrows and the name label, the music controls in the same slots, and the slide out of
// view and back. The rules themselves are in barwindow.cpp.

#include "barwindow.h"
#include "configfiles.h"
#include "desktopstate.h"
#include "devicefile.h"
#include "devicepath.h"
#include "devicepicture.h"
#include "globals.h"
#include "iconsource.h"
#include "language.h"
#include "res_icon_reader.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "settingkeys.h"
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

// Stands for "show nothing". Arrows that must not show and the music mode's second slot get this
// instead of a null pixmap, which keepIfLoaded() would ignore, leaving the old picture.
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
    std::array<QPoint, BarWindow::Slots> places;
    for (int k = 0; k < BarWindow::Slots; ++k)
        places[k] = QPoint(desk.iconLeft[k], desk.iconTop[k]);
    return places;
}

} // namespace

void ScreenX::CargarProgramas()
{
    if (desk.musicMode != 0) {
        keepIfLoaded(arrowPixmap1, placeholder());
        keepIfLoaded(arrowPixmap2, placeholder());
        if (desk.activePlayer == 1) {
            keepIfLoaded(slotPixmap[0], iconReader().getIcon(QStringLiteral("media_player_std")));
        } else {
            // The player's cover goes into slotPixmap1.
            getTrackInfo();
            getAlbumArt();
        }
        keepIfLoaded(slotPixmap[1], placeholder());
        keepIfLoaded(slotPixmap[2], iconReader().getIcon(QStringLiteral("mp_prev_unp_nav")));
        keepIfLoaded(slotPixmap[3], iconReader().getIcon(QStringLiteral("mp_play_unp_nav")));
        keepIfLoaded(slotPixmap[4], iconReader().getIcon(QStringLiteral("mp_next_unp_nav")));
        return;
    }

    const ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), false);
    const QString programs = QLatin1String(Settings::ProgramsGroup);
    desk.programCount = Settings::readNumber(config, Settings::ShortcutCount);
    const BarWindow::Window window = BarWindow::shortcuts(
        desk.barStyle, desk.firstVisibleIcon, desk.carouselStart, desk.programCount);
    desk.carouselStart = window.carouselStart;

    for (int k = 0; k < BarWindow::Slots; ++k) {
        const int number = window.numbers[k];
        // Entries past AM/Icons are leftovers of deleted shortcuts, not shortcuts.
        if (number < 1 || number > desk.programCount) {
            slotName[k].clear();
            slotExec[k].clear();
            continue;
        }
        slotName[k]
            = config.readEntry(programs, Settings::entryKey(Settings::EntryField::Program, number));
        slotExec[k]
            = config.readEntry(programs, Settings::entryKey(Settings::EntryField::Exec, number));
        const Icons::IconSource icon = Icons::iconSource(
            config.readEntry(programs, Settings::entryKey(Settings::EntryField::Icon, number)),
            slotExec[k]);
        const QPixmap loaded
            = icon.themeIcon ? iconReader().getIcon(icon.value) : phonePicture(icon.value);
        if (loaded.isNull())
            qCDebug(lcBar) << "no icon for shortcut" << number << icon.value;
        keepIfLoaded(slotPixmap[k], loaded);
    }

    if (const auto icons = BarWindow::arrowIcons(desk.barPosition)) {
        const BarWindow::Arrows shown
            = BarWindow::arrows(desk.barStyle, desk.firstVisibleIcon, desk.programCount);
        keepIfLoaded(
            arrowPixmap1, shown.first ? iconReader().getIcon(icons->first) : placeholder());
        keepIfLoaded(
            arrowPixmap2, shown.second ? iconReader().getIcon(icons->second) : placeholder());
    }

    if (desk.barStyle == BarWindow::FixedStyle)
        desk.selectedSlot = desk.fixedSlot;
}

void ScreenX::RecargarIconos()
{
    if (desk.musicMode != 0) {
        musicControls();
        return;
    }

    if (desk.reloadIcons == 1) {
        CheckPositions();
        CargarProgramas();
    }

    const auto places = slotPlaces();
    QString shownName;
    for (int k = 0; k < BarWindow::Slots; ++k) {
        const bool highlighted = desk.selectionHidden == 0 && desk.selectedSlot == k + 1;
        const BarWindow::SlotPlace slot
            = BarWindow::slotPlace(places[k], desk.iconSize[k], desk.selectedIconSize, highlighted);
        if (highlighted)
            shownName = slotName[k];
        slotImage[k]->setPixmap(scaledSquare(slotPixmap[k], slot.size));
        desktopPanel->moveChild(slotImage[k], slot.at.x(), slot.at.y());
    }

    if (desk.reloadIcons == 1) {
        arrowImage1->setPixmap(scaledSquare(arrowPixmap1, ArrowSize));
        arrowImage2->setPixmap(scaledSquare(arrowPixmap2, ArrowSize));
        const bool nameShown = desk.iconTextEnabled == QLatin1String("Yes") && !shownName.isEmpty();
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
    desktopPanel->moveChild(slotImage[1], Ezx::Screen::Parked, Ezx::Screen::Parked);
    slotImage[1]->setPixmap(slotPixmap[1]);

    const auto layout = BarWindow::musicLayout(desk.barPosition, desk.activePlayer, slotPlaces());
    if (!layout)
        return;
    for (int k = 0; k < BarWindow::Slots; ++k) {
        slotImage[k]->setPixmap(scaledSquare(slotPixmap[k], layout->sizes[k]));
        if (k != 1)
            desktopPanel->moveChild(slotImage[k], layout->places[k].x(), layout->places[k].y());
    }
    const QPoint label
        = layout->nowPlaying.value_or(QPoint(Ezx::Screen::Parked, Ezx::Screen::Parked));
    desktopPanel->moveChild(nowPlayingLabel, label.x(), label.y());
}

// The pause leaves slideStep and the shifted places untouched, so the restarted timer continues
// the slide from the step where it stopped.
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
    desk.reloadIcons = 0;

    if (const auto delta = BarWindow::slideDelta(desk.barPosition, desk.barHidden)) {
        for (int k = 0; k < BarWindow::Slots; ++k) {
            desk.iconLeft[k] += *delta;
            desktopPanel->moveChild(slotImage[k], desk.iconLeft[k], desk.iconTop[k]);
        }
    }

    // An unknown bar position does not move, but its slide still ends: the centre key waits
    // for the timer to stop.
    if (desk.slideStep < BarWindow::SlideTicks - 1) {
        ++desk.slideStep;
        return;
    }
    iconTimer->stop();
    desk.slideStep = 0;
    if (desk.barHidden == 0) {
        // Back in view: the shortcuts, arrows and name come back where they were.
        desk.reloadIcons = 1;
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
