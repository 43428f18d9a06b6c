#pragma once
// The states of the idle screen that "ezxphone gallery" pictures, as one table, and the pictures
// it makes of them: each state on its desktops (the standard layout, each skin), in each theme
// and language. A state is the idle screen's settings to start with and the ezxphone commands
// that lead there from a freshly started phone; adding a state is adding a row.

#include <QList>
#include <QString>
#include <QStringList>

namespace Sim {

// The instant every picture is taken at, on the phone's frozen clock.
inline constexpr char Clock[] = "2026-04-03 09:30:00";

// Which desktops a state is taken on.
enum class Over {
    Standard, // once, over the standard layout
    EachLayout, // the standard layout and every skin
    EachSkin, // every skin
};

// What a desktop must show for the state to be reached; one that lacks it is skipped.
enum class Needs { Nothing, AlbumArt };

struct State
{
    const char *name;
    const char *title; // what the picture shows, for the contact sheet
    Over over;
    // "Key=Value" words for the [AM] group of the idle screen's settings, over the desktop's own.
    const char *settings;
    // An ezxphone command line that runs beside the phone while the state is taken, or "".
    const char *background;
    // ezxphone command lines separated by ";", run in turn; words as a shell splits them.
    const char *steps;
    Needs needs;
    // The application whose window is pictured ("--app" of ezxphone screenshot); null: the
    // idle screen.
    const char *app = nullptr;
    // On the phone's window server: the program that must be in front (the window server's
    // Front) before the picture, which is then the composed screen. Null: no window server.
    const char *front = nullptr;
};

// Every state, in the order the contact sheet shows them.
const QList<State> &states();

// A desktop a state is taken on.
struct Layout
{
    static constexpr char StandardName[] = "standard";

    QString name; // "standard" or the skin's folder name
    QString skinDir; // host folder of the skin; empty for the standard layout
    bool albumArt = false; // the skin shows album art

    bool isStandard() const { return skinDir.isEmpty(); }
    // [AM] words that put the idle screen on this desktop.
    QStringList settings() const;
    // A skin folder as a desktop (its settings read for what it shows).
    static Layout skin(const QString &name, const QString &dir);
    static Layout standard();
};

// One picture: a state on a desktop, in a theme and a language.
struct Shot
{
    const State *state = nullptr;
    Layout layout;
    QString theme;
    QString language;

    // The picture's file name without ".png": "dialer_Sky_en-us", "skin-03_Night_es-es",
    // "music-cover-standard_Sky_en-us".
    QString name() const;
    // The state's name on its desktop: "dialer", "skin-03", "music-cover-standard".
    QString stateName() const;
    // Why the state cannot be reached on this desktop; empty when it can.
    QString skipReason() const;
    // The [AM] words: the desktop's, then the state's.
    QStringList settings() const;
    // The state's commands, each as its words.
    QList<QStringList> steps() const;
    QStringList background() const;
};

// Every picture of the states on the layouts, in each theme and language: state by state, in
// the table's order, then layout, theme and language in the order given.
QList<Shot> shots(
    const QList<Layout> &layouts, const QStringList &themes, const QStringList &languages);

} // namespace Sim
