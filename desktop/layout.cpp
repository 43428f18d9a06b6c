// The desktop's layout from the configuration and the skin. The layout is done once, at the
// window build and after the screen-options dialog; other callers only re-read the theme.

#include "configfiles.h"
#include "desktopstate.h"
#include "devicepath.h"
#include "globals.h"
#include "lookup.h"
#include "pendingevents.h"
#include "screenmetrics.h"
#include "screenx.h"
#include "settingkeys.h"
#include "setuptheme.h"
#include "skincheck.h"
#include "skinfolder.h"
#include "skinreader.h"
#include "standardlayout.h"
#include "textstyle.h"
#include "walltype.h"
#include "zconfig.h"
#include "zimage.h"
#include "zlabel.h"
#include "zscreen.h"
#include "zscrollpanel.h"
#include "zsoftkey.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcLayout, "sorbenix.layout", QtInfoMsg)

constexpr int LineHeight = 26;

const QString Am = QStringLiteral("AM");
const QString Yes = QStringLiteral("Yes");

// The standard layout styles every label with the theme's outline, whatever the theme holds.
TextStyle::Style themeStyle()
{
    TextStyle::Style style
        = TextStyle::decide(desk.skinTextColor, desk.skinOutlineColor, desk.skinFontSize);
    style.outline = true;
    // QColor::fromRgb() ignores the alpha bits, so a plain 0xRRGGBB number gives an opaque colour.
    style.outlineColor = QColor::fromRgb(QRgb(desk.skinOutlineColor));
    return style;
}

// A text that names no alignment leaves the label with the one it had.
void applyAlignment(ZLabel *label, const QString &text)
{
    if (const auto alignment = TextStyle::alignment(text))
        label->setAlignment(int(*alignment));
}

// The skin writes "Top" and "Bottom" where the configuration says "Up" and "Down".
QString barPositionOfSkin(const QString &icons)
{
    if (icons == QLatin1String("Top"))
        return QStringLiteral("Up");
    if (icons == QLatin1String("Bottom"))
        return QStringLiteral("Down");
    // "Left" and "Right" are the same in both. An unknown word passes through as well and ends as
    // a bar position without a geometry.
    return icons;
}

} // namespace

// Copies the theme's wallpaper, colours and text size into desk. themeStyle() builds its styles
// from these values, so this has to run before labels are styled for a new theme.
void ScreenX::LeerDatos()
{
    desk.themeWallpaper = SETUP_THEME::getThemeValue(SETUP_THEME::Wallpaper);
    const Lookup::ThemeFonts fonts = Lookup::themeFonts();
    desk.skinTextColor = fonts.textColor;
    desk.skinOutlineColor = fonts.outlineColor;
    desk.skinFontSize = fonts.textSize;
}

// Works from the general to the particular: the configuration, then the skin's switches, then the
// standard geometry, and last the skin's own places over it. The order matters, since results are
// handed on: the system information yields l for the date and the time, and the date yields d for
// the time.
void ScreenX::CheckPositions()
{
    desk.showTextTime = 0;
    desk.wallChangerOn = 0;
    desk.showTextDate = 0;
    LeerDatos();
    if (desk.layoutDone == 1)
        return;
    // From here on further calls stop after reading the theme, until relayout() sets the flag back
    // to 0.
    desk.layoutDone = 1;
    // A skin's files are looked at anew for each layout (a link planted meanwhile counts).
    Skins::forgetLinks();
    desk.showAnalog = 0;

    const int hdrH = headerSize().height();
    // The bar geometry is computed from this height; without a soft key it counts as 0.
    const int skH = softKey ? softKey->geometry().height() : 0;
    const auto park = [this](QWidget *w) {
        desktopPanel->moveChild(w, Ezx::Screen::Parked, Ezx::Screen::Parked);
    };
    const auto parkLabel = [this](ZLabel *label) {
        // A label is also shrunk to nothing, which park() does not do; its next placement
        // therefore has to give it a size again.
        label->setGeometry(Ezx::Screen::Parked, Ezx::Screen::Parked, 0, 0);
        desktopPanel->moveChild(label, Ezx::Screen::Parked, Ezx::Screen::Parked);
    };

    // Standard options.
    ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), true);
    desk.centerKeyMode = Settings::readNumber(config, Settings::CenterKey);
    const Settings::Walltype wallType = Settings::readWalltype(config);
    desk.sysInfoEnabled = Settings::read(config, Settings::SysInfo);
    desk.notesEnabled = Settings::read(config, Settings::Notes);
    desk.iconTextEnabled = Settings::read(config, Settings::IconText);
    desk.barPosition = Settings::read(config, Settings::BarPosition);
    desk.barStyle = Settings::readNumber(config, Settings::BarStyle);
    const QString clock = Settings::read(config, Settings::Clock);
    if (clock == QLatin1String("Digital"))
        desk.showTextTime = 1;
    if (Settings::read(config, Settings::Date) == Yes)
        desk.showTextDate = 1;
    if (clock == QLatin1String("Analog"))
        desk.showAnalog = 1;
    if (wallType == Settings::Walltype::Wallchanger)
        desk.wallChangerOn = 1;

    // Everything picture-like starts out parked. Album art is brought back by layoutSkin() when
    // the skin asks for it.
    for (ZImage *image : { albumArtImage, clockImage1, clockImage2, clockImage3, clockImage4,
             calendarImage1, calendarImage2, calendarImage3, calendarImage4 })
        park(image);
    // Back to the standard sizes, because an earlier skin layout may have left its own in desk.
    desk.selectedIconSize = 40;
    desk.iconSize[0] = desk.iconSize[1] = desk.iconSize[2] = desk.iconSize[3] = desk.iconSize[4]
        = 30;

    // Skin options.
    const bool skinLayout = wallType == Settings::Walltype::Wallclock;
    // The reader is built on the file object, so the file is declared first: locals are destroyed
    // in reverse order and the reader goes before it.
    std::unique_ptr<ZConfig> skinFile;
    std::optional<SkinCatalogue::Reader> skin;
    if (skinLayout) {
        // The skin decides afresh what is shown. Without this, a clock or date chosen in the
        // configuration would stay on top of the skin's.
        desk.showTextDate = desk.showTextTime = desk.showAnalog = 0;
        desk.selectedSkin = Settings::read(Settings::SelectedSkin);
        SkinCheck::warnFindings(
            QDir::cleanPath(Skins::skinsDir(appDir)) + QLatin1Char('/'), desk.selectedSkin);
        skinFile = std::make_unique<ZConfig>(Skins::settingsFile(appDir, desk.selectedSkin), false);
        skin.emplace(*skinFile);
        // Translated at once, because the geometry functions below are given the configuration's
        // words.
        desk.barPosition = barPositionOfSkin(skin->text("SCREEN", "Icons"));
        desk.sysInfoEnabled = skin->text("SCREEN", "SysInfo");
        desk.notesEnabled = skin->text("SCREEN", "Notes");
        if (skin->yes("SCREEN", "Analog"))
            desk.showAnalog = 1;
        if (skin->yes("SCREEN", "ShowDate"))
            desk.showTextDate = 1;
        if (skin->yes("SCREEN", "ShowTime"))
            desk.showTextTime = 1;
        notesLabel->setNumLines(skin->number("NOTES", "Lines"));
        notesLabel->setLeading(skin->number("NOTES", "Leading"));
        if (skin->yes("SCREEN", "Wallchanger"))
            desk.wallChangerOn = 1;
    }

    // Standard bar geometry; the skin may move its parts below.
    const int notesOffset = desk.notesEnabled == Yes ? 24 : 0;
    // Cleared first, so an unknown bar position does not keep the notes at the place of an earlier
    // layout.
    desk.notesLeft = desk.notesTop = 0;
    // No geometry comes back for an unknown position; icons, name label and arrows then stay where
    // they were. With notes on, 24 goes in as the offset, otherwise 0.
    if (const auto bar = StandardLayout::barGeometry(desk.barPosition, skH, hdrH, notesOffset)) {
        for (int i = 0; i < DesktopState::Slots; ++i) {
            desk.iconLeft[i] = bar->slotPlaces[i].x();
            desk.iconTop[i] = bar->slotPlaces[i].y();
        }
        desk.barTop = bar->barTop;
        desk.clockPosBase = bar->clockPosBase;
        desk.notesLeft = bar->notes.x();
        desk.notesTop = bar->notes.y();
        desktopPanel->moveChild(iconTextLabel, bar->iconText.x(), bar->iconText.y());
        iconTextLabel->setAlignment(int(bar->iconTextAlignment));
        desktopPanel->moveChild(arrowImage1, bar->arrow1.x(), bar->arrow1.y());
        desktopPanel->moveChild(arrowImage2, bar->arrow2.x(), bar->arrow2.y());
        // Follows from the bar position and goes to the configuration rather than to desk. It is
        // rewritten by each layout whose bar position is known.
        config.writeEntry(Am, QStringLiteral("ClockPos"), bar->clockPos);
    } else {
        qCDebug(lcLayout) << "unknown bar position" << desk.barPosition;
    }

    // System information.
    ZLabel *const sysInfo[] = { sysInfoLabel1, sysInfoLabel2, sysInfoLabel3 };
    // Stays 0 unless the standard system information is placed; the date and time functions take
    // it as an input.
    int l = 0;
    if (desk.sysInfoEnabled == Yes && !skinLayout) {
        const TextStyle::Style style = themeStyle();
        for (ZLabel *label : sysInfo)
            TextStyle::apply(label, style);
        desk.sysInfoShowText = Yes;
        desk.sysInfoSingleLine = QStringLiteral("No");
        // Here clock is the configuration's choice. A skin's analog clock plays no part, as this
        // branch is for the standard layout.
        const bool dateWithAnalog = desk.showTextDate == 1 && clock == QLatin1String("Analog");
        if (const auto g
            = StandardLayout::sysInfoGeometry(desk.barPosition, skH, notesOffset, dateWithAnalog)) {
            for (int i = 0; i < 3; ++i) {
                sysInfo[i]->setGeometry(g->lines[i]);
                sysInfo[i]->setAlignment(int(g->alignment));
            }
            l = g->l;
        }
    } else if (desk.sysInfoEnabled == Yes) {
        // Getting here with the information switched on means a skin layout, so skin holds a value
        // and can be dereferenced.
        const TextStyle::Style style
            = TextStyle::read(*skin, "SYSINFO", desk.skinTextColor, desk.skinOutlineColor);
        desk.sysInfoSingleLine = skin->text("SYSINFO", "SingleLine");
        // One wide line of 215 or three of 120; the lines that are not used get parked below.
        const int lines = desk.sysInfoSingleLine == Yes ? 1 : 3;
        const int width = desk.sysInfoSingleLine == Yes ? 215 : 120;
        for (int i = 0; i < lines; ++i) {
            // The skin's keys count from 1: for i = 0 they are Line1left and Line1top.
            const int left = skin->number("SYSINFO", SkinCatalogue::numbered("Line%1left", i + 1));
            const int top = skin->number("SYSINFO", SkinCatalogue::numbered("Line%1top", i + 1));
            sysInfo[i]->setGeometry(left, top, width, LineHeight);
            desktopPanel->moveChild(sysInfo[i], left, top);
            applyAlignment(
                sysInfo[i], skin->text("SYSINFO", SkinCatalogue::numbered("Line%1align", i + 1)));
            TextStyle::apply(sysInfo[i], style);
        }
        // Parks the second and third label in single-line mode; with three lines it does not run.
        for (int i = lines; i < 3; ++i)
            parkLabel(sysInfo[i]);
        // Read for three lines only; in single-line mode desk keeps the value it had.
        if (lines == 3)
            desk.sysInfoShowText = skin->text("SYSINFO", "ShowText");
    } else {
        for (ZLabel *label : sysInfo)
            parkLabel(label);
    }

    // Text date and time of the standard layout.
    int d = 0;
    if (desk.showTextDate == 1 && !skinLayout) {
        // The date goes to the left when an analog clock is chosen or no system information is
        // shown.
        const bool leftAligned
            = clock == QLatin1String("Analog") || desk.sysInfoEnabled == QLatin1String("No");
        if (const auto at = StandardLayout::datePlace(
                desk.barPosition, skH, notesOffset, leftAligned, l, desk.clockPosBase)) {
            desktopPanel->moveChild(dateLabel, at->at.x(), at->at.y());
            dateLabel->setAlignment(int(at->alignment));
            // Handed to timePlace() below; it stays 0 when no date is placed.
            d = at->d;
        }
        TextStyle::apply(dateLabel, themeStyle());
    } else if (desk.showTextDate == 0) {
        // A date shown by a skin meets neither condition and is placed later by layoutSkin(). The
        // time label below follows the same pattern.
        park(dateLabel);
    }
    if (desk.showTextTime == 1 && !skinLayout) {
        // Both have to be shown for this arrangement; with either one missing timePlace() is told
        // false.
        const bool belowDate = desk.showTextDate == 1 && desk.sysInfoEnabled == Yes;
        if (const auto at = StandardLayout::timePlace(
                desk.barPosition, skH, notesOffset, belowDate, l, desk.clockPosBase, d)) {
            desktopPanel->moveChild(timeLabel, at->at.x(), at->at.y());
            timeLabel->setAlignment(int(at->alignment));
        }
        TextStyle::apply(timeLabel, themeStyle());
    } else if (desk.showTextTime == 0) {
        park(timeLabel);
    }

    // Comes last because the skin's values overwrite the standard ones computed above, which also
    // serve as defaults for keys the skin leaves out.
    if (skinLayout)
        layoutSkin(hdrH);
    else
        layoutStandardNotes(hdrH);
    styledTheme = Lookup::currentTheme();
}

// Changes colours, fonts and outlines and leaves every place as it is, so no new layout is needed.
// The theme is noted and its values are read even under a skin, before the early return, which
// keeps desk in step with the theme.
void ScreenX::restyleForTheme()
{
    styledTheme = Lookup::currentTheme();
    LeerDatos();
    // A skin's labels keep the skin's own style.
    const ZConfig config(Ezx::devicePath(QLatin1String(Files::Config)), false);
    if (Settings::readWalltype(config) == Settings::Walltype::Wallclock)
        return;
    const TextStyle::Style style = themeStyle();
    for (ZLabel *label : { iconTextLabel, dateLabel, timeLabel, notesLabel, sysInfoLabel1,
             sysInfoLabel2, sysInfoLabel3 })
        TextStyle::apply(label, style);
    // This label gets the outline and colours alone, not the whole style as the others do.
    nowPlayingLabel->setOutline(true, style.outlineColor, style.textColor);
}

// The skin's own places for notes, album art, the bar, its name label, the text clock and
// the arrows.
void ScreenX::layoutSkin(int hdrH)
{
    // Opens the skin's file again for itself. desk.selectedSkin has to be set by then, which
    // CheckPositions() does before calling.
    const ZConfig file(Skins::settingsFile(appDir, desk.selectedSkin), false);
    const SkinCatalogue::Reader skin(file);
    const auto park = [this](QWidget *w) {
        desktopPanel->moveChild(w, Ezx::Screen::Parked, Ezx::Screen::Parked);
    };

    desk.notesTop = skin.number("NOTES", "Top");
    desk.notesLeft = skin.number("NOTES", "Left");

    if (skin.yes("SCREEN", "AlbumArt")) {
        desk.albumArtEnabled = 1;
        desk.albumArtLeft = skin.number("ALBUMART", "Left");
        desk.albumArtTop = skin.number("ALBUMART", "Top");
        desk.albumArtWidth = skin.number("ALBUMART", "Width");
        desk.albumArtHeight = skin.number("ALBUMART", "Height");
        // The place and size are stored in desk before getAlbumArt() is called, so the picture is
        // fetched with the new skin's numbers in force.
        desktopPanel->moveChild(albumArtImage, desk.albumArtLeft, desk.albumArtTop);
        getAlbumArt();
    } else {
        park(albumArtImage);
    }

    // The name label's size defaults to the theme's.
    if (skin.yes("ICONS", "IconText"))
        TextStyle::apply(iconTextLabel,
            TextStyle::read(
                skin, "ICONTEXT", desk.skinTextColor, desk.skinOutlineColor, desk.skinFontSize));

    for (int i = 0; i < DesktopState::Slots; ++i) {
        // The standard place is the default for each coordinate on its own: a skin that gives just
        // Left2 moves the second icon sideways and keeps its height.
        desk.iconLeft[i]
            = skin.number("ICONS", SkinCatalogue::numbered("Left%1", i + 1), desk.iconLeft[i]);
        desk.iconTop[i]
            = skin.number("ICONS", SkinCatalogue::numbered("Top%1", i + 1), desk.iconTop[i]);
    }

    // Decided in two steps: the configuration's setting, read earlier, holds unless the skin has
    // one of its own.
    desk.iconTextEnabled = skin.text("SCREEN", "IconText", desk.iconTextEnabled);
    if (desk.iconTextEnabled == Yes) {
        // A 0 in either, or none, keeps the standard place.
        const int left = skin.number("ICONTEXT", "Left", 0);
        const int top = skin.number("ICONTEXT", "Top", 0);
        // Both have to differ from 0: Left 40 with Top 0 moves nothing.
        if (left != 0 && top != 0)
            desktopPanel->moveChild(iconTextLabel, left, top);
        applyAlignment(iconTextLabel, skin.stored("ICONTEXT", "Align"));
    } else {
        park(iconTextLabel);
    }

    // Falls back to the configured style, which CheckPositions() has already read.
    desk.barStyle = skin.number("ICONS", "BarStyle", desk.barStyle);
    desk.fixedSlot = skin.number("ICONS", "IconFixed");
    desk.selectedIconSize = skin.number("ICONS", "IconOn");
    for (int i = 0; i < DesktopState::Slots; ++i)
        desk.iconSize[i] = skin.number("ICONS", SkinCatalogue::numbered("Icon%1size", i + 1));

    const struct
    {
        ZLabel *label;
        const char *shown;
        const char *group;
    } texts[] = { { dateLabel, "ShowDate", "TEXTDATE" }, { timeLabel, "ShowTime", "TEXTTIME" } };
    // Date and time go through the same steps, each with its own group of keys. A label the skin
    // does not show was already parked by CheckPositions(), so it is passed over.
    for (const auto &[label, shown, group] : texts) {
        if (!skin.yes("SCREEN", shown))
            continue;
        applyAlignment(label, skin.text(group, "Align"));
        desktopPanel->moveChild(label, skin.number(group, "Left"), skin.number(group, "Top"));
        TextStyle::apply(
            label, TextStyle::read(skin, group, desk.skinTextColor, desk.skinOutlineColor));
    }

    // ShowArrow: "Yes" places the arrows, "No" hides them, anything else keeps the standard.
    const QString showArrow = skin.stored("ICONS", "ShowArrow");
    if (showArrow == Yes) {
        desktopPanel->moveChild(
            arrowImage1, skin.number("ICONS", "Arrow1left"), skin.number("ICONS", "Arrow1top"));
        desktopPanel->moveChild(
            arrowImage2, skin.number("ICONS", "Arrow2left"), skin.number("ICONS", "Arrow2top"));
    } else if (showArrow == QLatin1String("No")) {
        // Needed because the standard geometry has just placed both arrows.
        park(arrowImage1);
        park(arrowImage2);
    }

    if (desk.notesEnabled == Yes) {
        // The skin's Top counts from below the header: a header of 20 and a Top of 30 put the
        // label at 50.
        notesLabel->setGeometry(desk.notesLeft, hdrH + desk.notesTop, skin.number("NOTES", "Width"),
            skin.number("NOTES", "Height"));
        applyAlignment(notesLabel, skin.text("NOTES", "Align"));
        TextStyle::apply(
            notesLabel, TextStyle::read(skin, "NOTES", desk.skinTextColor, desk.skinOutlineColor));
    } else {
        // Unlike the other parked labels this one keeps a small size, and its leading is set back
        // from the skin's value.
        notesLabel->setGeometry(Ezx::Screen::Parked, Ezx::Screen::Parked, 10, 10);
        notesLabel->setLeading(12);
    }
}

// Uses the notes place that the bar geometry left in desk, so it has to run after it.
void ScreenX::layoutStandardNotes(int hdrH)
{
    if (desk.notesEnabled == Yes) {
        notesLabel->setGeometry(desk.notesLeft, hdrH + desk.notesTop,
            StandardLayout::notesWidth(desk.barPosition), LineHeight);
        notesLabel->setAlignment(int(StandardLayout::notesAlignment(desk.barPosition)));
        TextStyle::apply(notesLabel, themeStyle());
        // A skin may have set several lines; the standard layout has room for one, LineHeight
        // high.
        notesLabel->setNumLines(1);
    } else {
        notesLabel->setGeometry(Ezx::Screen::Parked, Ezx::Screen::Parked, 10, 10);
    }
    // Done whether or not notes are shown, since the name label belongs to the bar.
    TextStyle::apply(iconTextLabel, themeStyle());
}

void ScreenX::ScreenOptions()
{
    // The dialog may rewrite group AM and the theme; everything is read again after it.
    Ezx::runPendingEvents();
    {
        // The inner braces destroy the dialog before relayout() starts.
        ZScreen dialog;
        dialog.exec();
    }
    relayout();
}

// Lays the desktop out again from the settings as they now stand. State left from the old layout
// is cleared first, then the places are computed, and the repaints come last because they draw
// from the new values.
void ScreenX::relayout()
{
    desk.clockReload = Yes;
    if (Lookup::currentTheme() != desk.knownTheme)
        RecargarMenu();
    LeerDatos();
    iconTextLabel->setOutline(true, QColor::fromRgb(QRgb(desk.skinOutlineColor)),
        QColor::fromRgb(QRgb(desk.skinTextColor)));
    // The new layout starts with the bar in view and no slide under way, whatever its state was
    // before.
    desk.reloadIcons = 1;
    desk.barHidden = 0;
    desk.slideStep = 0;
    // A slide that waited behind the dialog would move the new layout.
    iconTimer->stop();
    slidePaused = false;
    Ezx::runPendingEvents();
    // Cleared after the pending events have run. A handler that calls CheckPositions() during them
    // still finds 1 and just reads the theme, so the layout is done once, by the next line.
    desk.layoutDone = 0;
    CheckPositions();
    Recargar();
    RecargarIconos();
    Clocktick();
    // The flag comes from the layout just done, not from the one before the dialog.
    if (desk.showAnalog == 1)
        AnalogClock();
    watchFiles();
}
