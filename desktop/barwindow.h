#pragma once
// The shortcut bar's rules, stated without widgets: which shortcut each of the five slots
// shows, which arrows tell of more shortcuts, how large and where a
// slot is drawn, the music controls' places and the slide's step. The desktop's slots in
// desktop/shortcutbar.cpp apply them to the elements.

#include <QPoint>
#include <QString>

#include <array>
#include <optional>

namespace BarWindow {

inline constexpr int Slots = 5;
inline constexpr int FixedStyle = 2;

// Shortcut numbers (1 … programCount) shown in slots 1 … 5; a number outside that range has
// no shortcut. carouselStart is the value the fixed style leaves behind after wrapping.
struct Window
{
    std::array<int, Slots> numbers {};
    int carouselStart = 1;
};

// The fixed (carousel) style: the circular window that starts at carouselStart.
Window carousel(int carouselStart, int programCount);
// Any style: the fixed style is the carousel, the others show firstVisibleIcon + 1 … + 5.
Window shortcuts(int barStyle, int firstVisibleIcon, int carouselStart, int programCount);

// Whether the first (left or up) and the second (right or down) arrow show their icon.
struct Arrows
{
    bool first = false;
    bool second = false;
};
Arrows arrows(int barStyle, int firstVisibleIcon, int programCount);

// The arrows' theme icon names for a bar position; none for an unknown position, whose arrows
// keep their pictures.
struct ArrowIcons
{
    QString first;
    QString second;
};
std::optional<ArrowIcons> arrowIcons(const QString &barPosition);

// A slot's picture: the highlighted one is drawn selectedSize large about the plain one's
// centre (it only grows, never shrinks the place).
struct SlotPlace
{
    QPoint at;
    int size = 0;
};
SlotPlace slotPlace(QPoint place, int iconSize, int selectedSize, bool highlighted);

// The music controls in the five slots: player or cover, an unused slot 2 (parked), previous,
// play, next, and the track label's place (none: parked). None for an unknown bar position.
struct MusicLayout
{
    std::array<int, Slots> sizes {};
    std::array<QPoint, Slots> places {}; // places[1] is unused: slot 2 is parked
    std::optional<QPoint> nowPlaying;
};
std::optional<MusicLayout> musicLayout(
    const QString &barPosition, int activePlayer, const std::array<QPoint, Slots> &slotPlaces);

// The slide: pixels per tick added to the slots' x (sliding out when barHidden is 1), and how
// many ticks it lasts. None for an unknown bar position, which does not move.
inline constexpr int SlideTicks = 25;
inline constexpr int SlidePixels = 10;
std::optional<int> slideDelta(const QString &barPosition, int barHidden);

} // namespace BarWindow
