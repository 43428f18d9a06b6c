/*
 * Holds the table of idle-screen states and turns it into the list of pictures to take. shots()
 * crosses the rows of states() with the caller's layouts, themes and languages, and takenOver()
 * decides which layouts a row is taken on. The resulting Shot keeps a pointer to its row and its
 * own copy of the layout, and its methods derive the file name, the settings words, the command
 * lines and the reason for skipping from them. Settings strings are cut at plain spaces, while
 * steps and background are split as a shell would, so quoting works in those two alone.
 */
#include "gallerystates.h"

#include "zconfig.h"

#include <QDir>
#include <QProcess>

namespace Sim {

namespace {

// The demo phone's albums: one with a cover beside its tracks, one without.
#define COVER_TRACK "\"/MMC/Music/Velvet Circuit/Night Drive/01 Neon Mile.mp3\""
// The escaped quotes belong to the step text: QProcess::splitCommand() needs them to keep a path
// with spaces as one argument. A path with a semicolon would not work, since Shot::steps() cuts at
// semicolons before it looks at quotes.
#define BARE_TRACK "\"/MMC/Music/Velvet Circuit/Loose Ends/01 Open Sky.mp3\""
// The options menu's sixth item: the screen options.
#define SCREEN_OPTIONS "key SOFTLEFT;key DOWN;key DOWN;key DOWN;key DOWN;key DOWN;key RETURN"
// A row of the screen options, opened: the first is 0.
#define DOWNS_0 ""
// Starts with a semicolon so that it can be appended straight to a list of steps.
#define DOWNS_1 ";key DOWN"
#define DOWNS_2 DOWNS_1 DOWNS_1
#define DOWNS_3 DOWNS_2 DOWNS_1
#define DOWNS_4 DOWNS_3 DOWNS_1
#define DOWNS_5 DOWNS_4 DOWNS_1
#define DOWNS_6 DOWNS_5 DOWNS_1
#define DOWNS_7 DOWNS_6 DOWNS_1
#define DOWNS_8 DOWNS_7 DOWNS_1
// The row number is pasted onto DOWNS_, so it must be a literal from 0 to 8; a further row needs
// its own DOWNS_ macro. SCREEN_ROW(2) gives the seven keys of SCREEN_OPTIONS, then DOWN twice,
// then RETURN.
#define SCREEN_ROW(n) SCREEN_OPTIONS DOWNS_##n ";key RETURN"
// The wallpaper page of the screen options.
#define WALLPAPER SCREEN_ROW(1)

} // namespace

// Built on the first call and not changed afterwards, so the address of a row stays valid while
// the program runs; Shot::state relies on that.
const QList<State> &states()
{
    using O = Over;
    using N = Needs;
    // Rows follow the field order of State; app and front may be left out and are then null. A row
    // with front but no app has to write nullptr in between: theme-chooser and
    // theme-chooser-in-front press the same keys, but the first names Themesetup as app, the
    // second as front. Names end up in file names, so two rows must not share one.
    static const QList<State> rows = {
        { "standard-up", "The standard layout, bar at the top", O::Standard,
            "BarPosition=Up BarStyle=0", "", "", N::Nothing },
        { "standard-up-fixed", "The standard layout, bar at the top, fixed highlight", O::Standard,
            "BarPosition=Up BarStyle=2", "", "", N::Nothing },
        { "standard-down", "The standard layout, bar at the bottom", O::Standard,
            "BarPosition=Down BarStyle=0", "", "", N::Nothing },
        { "standard-down-fixed", "The standard layout, bar at the bottom, fixed highlight",
            O::Standard, "BarPosition=Down BarStyle=2", "", "", N::Nothing },
        { "standard-left", "The standard layout, bar on the left", O::Standard,
            "BarPosition=Left BarStyle=0", "", "", N::Nothing },
        { "standard-left-fixed", "The standard layout, bar on the left, fixed highlight",
            O::Standard, "BarPosition=Left BarStyle=2", "", "", N::Nothing },
        { "standard-right", "The standard layout, bar on the right", O::Standard,
            "BarPosition=Right BarStyle=0", "", "", N::Nothing },
        { "standard-right-fixed", "The standard layout, bar on the right, fixed highlight",
            O::Standard, "BarPosition=Right BarStyle=2", "", "", N::Nothing },
        { "skin", "Each skin", O::EachSkin, "", "", "", N::Nothing },
        { "music-cover", "The music player's track with a cover, the bar on the player",
            O::EachLayout, "", "player start", "player track " COVER_TRACK ";key F4", N::Nothing },
        { "music-nocover", "The music player's track without a cover, the bar on the player",
            O::EachLayout, "", "player start", "player track " BARE_TRACK ";key F4", N::Nothing },
        { "album-art", "The music player's cover in the skin's album art", O::EachLayout, "",
            "player start", "player track " COVER_TRACK, N::AlbumArt },
        { "options-menu", "The options menu (left soft key)", O::Standard, "", "", "key SOFTLEFT",
            N::Nothing },
        { "locked", "The desktop locked from the options menu", O::Standard, "", "",
            "key SOFTLEFT;key RETURN", N::Nothing },
        { "unlock", "The unlock popup of the locked desktop (right soft key)", O::Standard, "", "",
            "key SOFTLEFT;key RETURN;key SOFTRIGHT", N::Nothing },
        { "dialer", "The dialer after typing a number", O::Standard, "BarPosition=Down", "",
            "key 5;key 5;key 5;key 0;key 1;key 9;key 3", N::Nothing },
        { "alert-profiles", "The alert profiles of the volume keys", O::Standard,
            "BarPosition=Down", "", "key PRIOR;key DOWN", N::Nothing },
        { "missed-events", "A missed call and a message", O::Standard, "BarPosition=Down", "",
            "notify add calls;notify add messages", N::Nothing },
        { "own-menu", "The own application menu (right soft key)", O::Standard, "Menu=1", "",
            "key SOFTRIGHT;key RIGHT;key RIGHT;key RIGHT", N::Nothing },
        { "own-menu-folder", "A folder of the own application menu", O::Standard, "Menu=1", "",
            "key SOFTRIGHT;key LEFT;key LEFT;key LEFT;key LEFT;key LEFT;key LEFT;key LEFT;"
            "key RETURN;key RIGHT",
            N::Nothing },
        { "screen-settings", "The screen options, from the options menu", O::Standard, "", "",
            SCREEN_OPTIONS, N::Nothing },
        { "shortcut-editor", "The shortcut editor of the bar's page", O::Standard, "", "",
            SCREEN_OPTIONS ";key DOWN;key DOWN;key RETURN;key RETURN", N::Nothing },
        { "shortcut-bar-page", "The screen options' page of the shortcut bar", O::Standard, "", "",
            SCREEN_ROW(2), N::Nothing },
        { "folder-picker", "The wallpaper changer's folder picker, open at its folder", O::Standard,
            "Walltype=Wallchanger", "", WALLPAPER ";key DOWN;key RETURN", N::Nothing },
        { "wallpaper-type", "The wallpaper type chooser, the changer marked", O::Standard,
            "Walltype=Wallchanger", "", WALLPAPER ";key RETURN", N::Nothing },
        { "interval-picker", "The wallpaper changer's interval picker", O::Standard,
            "Walltype=Wallchanger", "", WALLPAPER ";key DOWN;key DOWN;key RETURN", N::Nothing },
        { "skin-chooser", "The skin chooser of the wallpaper page", O::Standard,
            "Walltype=Wallclock WallclockSelected=02", "", WALLPAPER ";key DOWN;key RETURN",
            N::Nothing },
        { "buttons-editor", "The buttons' programs (the Buttons row)", O::Standard, "", "",
            SCREEN_ROW(3), N::Nothing },
        { "main-menu-chooser", "The main menu chooser", O::Standard, "", "", SCREEN_ROW(4),
            N::Nothing },
        { "sysinfo-chooser", "The system information chooser", O::Standard, "", "", SCREEN_ROW(5),
            N::Nothing },
        { "notes-chooser", "The notes chooser", O::Standard, "", "", SCREEN_ROW(6), N::Nothing },
        { "date-chooser", "The date chooser", O::Standard, "", "", SCREEN_ROW(7), N::Nothing },
        { "clock-chooser", "The clock chooser", O::Standard, "", "", SCREEN_ROW(8), N::Nothing },
        { "theme-chooser", "The phone's theme chooser (the Phone theme row)", O::Standard, "", "",
            SCREEN_OPTIONS ";key RETURN", N::Nothing, "Themesetup" },
        { "program-in-front",
            "A shortcut of the bar launched: its program in front, on the "
            "phone's window server",
            O::Standard, "", "", "key RIGHT;key RETURN", N::Nothing, nullptr, "Messages" },
        { "call-screen", "The call screen of a call from the dialer, on the window server",
            O::Standard, "", "", "key 5;key 5;key 5;key 1;key 2;key 3;key 4;key F1", N::Nothing,
            nullptr, "Call" },
        { "theme-chooser-in-front", "The phone's theme chooser in front, on the window server",
            O::Standard, "", "", SCREEN_OPTIONS ";key RETURN", N::Nothing, nullptr, "Themesetup" },
        { "imei-notice", "The IMEI notice (*#06# on the dialer)", O::Standard, "BarPosition=Down",
            "", "key ASTERISK;key NUMBERSIGN;key 0;key 6;key NUMBERSIGN", N::Nothing },
        { "firmware-notice", "The phone information notice (*#4782# on the dialer)", O::Standard,
            "BarPosition=Down", "",
            "key ASTERISK;key NUMBERSIGN;key 4;key 7;key 8;key 2;key NUMBERSIGN", N::Nothing },
        { "quit-question", "The question before quitting (F3 held)", O::Standard,
            "BarPosition=Down", "", "key F3 --long", N::Nothing },
    };
    return rows;
}

#undef COVER_TRACK
#undef BARE_TRACK
#undef SCREEN_OPTIONS
#undef SCREEN_ROW
#undef WALLPAPER
#undef DOWNS_0
#undef DOWNS_1
#undef DOWNS_2
#undef DOWNS_3
#undef DOWNS_4
#undef DOWNS_5
#undef DOWNS_6
#undef DOWNS_7
#undef DOWNS_8

namespace {

// An empty string gives an empty list, and repeated spaces add no empty words. Quotes mean nothing
// here, so a settings value cannot contain a space.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool takenOver(const State &state, const Layout &layout)
{
    switch (state.over) {
    case Over::Standard:
        return layout.isStandard();
    case Over::EachSkin:
        return !layout.isStandard();
    case Over::EachLayout:
        return true;
    }
    // Reached only by a value outside the enumeration. As the switch has no default, a compiler
    // can warn when a new Over value lacks its case.
    return false;
}

} // namespace

// These words come first in Shot::settings(), so a state can replace them. The standard layout
// names its Walltype too, which overrides one already in the phone's settings.
QStringList Layout::settings() const
{
    if (isStandard())
        return { QStringLiteral("Walltype=Default") };
    return { QStringLiteral("Walltype=Wallclock"), QStringLiteral("WallclockSelected=") + name };
}

Layout Layout::skin(const QString &name, const QString &dir)
{
    Layout layout;
    layout.name = name;
    // The absolute path is non-empty even for an empty dir, and a non-empty skinDir is what makes
    // isStandard() false.
    layout.skinDir = QDir(dir).absolutePath();
    const ZConfig settings(layout.skinDir + QStringLiteral("/settings.cfg"), false);
    // The comparison is exact: another spelling, such as yes, counts as no album art.
    layout.albumArt = settings.readEntry(QStringLiteral("SCREEN"), QStringLiteral("AlbumArt"))
        == QLatin1String("Yes");
    return layout;
}

// skinDir stays empty, and that, not the name, marks the layout as standard. albumArt stays false,
// so the album-art state is skipped here.
Layout Layout::standard()
{
    Layout layout;
    layout.name = QLatin1String(StandardName);
    return layout;
}

QString Shot::stateName() const
{
    const QString own = QString::fromUtf8(state->name);
    // The test is on the row, not on the layout, so music-cover gets its suffix on the standard
    // layout too.
    return state->over == Over::Standard ? own : own + QLatin1Char('-') + layout.name;
}

QString Shot::name() const
{
    return stateName() + QLatin1Char('_') + theme + QLatin1Char('_') + language;
}

// shots() does not filter by this, so the caller has to ask before taking the picture. The
// album-art row runs over every layout, which is why the standard layout needs a reason of its
// own.
QString Shot::skipReason() const
{
    if (state->needs == Needs::AlbumArt && !layout.albumArt)
        return layout.isStandard() ? QStringLiteral("the standard layout shows no album art")
                                   : QStringLiteral("skin %1 shows no album art").arg(layout.name);
    return QString();
}

QStringList Shot::settings() const
{
    // The order counts where words are written one after another and the last value of a key
    // stays: folder-picker gives Walltype=Default and then Walltype=Wallchanger, so the changer
    // wins.
    return layout.settings() + words(state->settings);
}

QList<QStringList> Shot::steps() const
{
    QList<QStringList> lines;
    // For music-cover this gives two lines: player, track and the path without its quotes, then
    // key and F4. A row without steps gives an empty list, and the desktop is pictured as it
    // started.
    for (const QString &line :
        QString::fromUtf8(state->steps).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        lines.append(QProcess::splitCommand(line));
    return lines;
}

QStringList Shot::background() const
{
    // One command line, not cut at semicolons. An empty text gives an empty list, which means that
    // there is nothing to run.
    return QProcess::splitCommand(QString::fromUtf8(state->background));
}

QList<Shot> shots(
    const QList<Layout> &layouts, const QStringList &themes, const QStringList &languages)
{
    // With the standard layout, two skins, two themes and three languages, dialer gives 6 shots,
    // skin gives 12 and music-cover 18. If one of the three lists is empty, so is the result.
    QList<Shot> all;
    for (const State &state : states()) {
        for (const Layout &layout : layouts) {
            if (!takenOver(state, layout))
                continue;
            for (const QString &theme : themes) {
                // The loop variable is a reference, so &state points into the static table.
                // Layout, theme and language are copied, and the caller's lists need not outlive
                // the result.
                for (const QString &language : languages)
                    all.append(Shot { &state, layout, theme, language });
            }
        }
    }
    return all;
}

} // namespace Sim
