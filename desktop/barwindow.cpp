#include "barwindow.h"

namespace BarWindow {

Window carousel(int carouselStart, int programCount)
{
    const int v = carouselStart;
    const int n = programCount;
    Window window;
    window.carouselStart = v;
    if (v > n + 1)
        return window; // no shortcut in any slot
    if (v == n + 1) {
        // One past the last: back to the first page.
        window.carouselStart = 1;
        window.numbers = { 1, 2, 3, 4, 5 };
        return window;
    }
    if (v < -3) {
        // Too far back: the last five, and the start follows them.
        window.carouselStart = n - 4;
        window.numbers = { n - 4, n - 3, n - 2, n - 1, n };
        return window;
    }
    for (int k = 0; k < Slots; ++k) {
        const int p = v + k;
        // Before the first the window comes from the end; after the last it starts again at 1.
        if (v <= 0)
            window.numbers[k] = p <= 0 ? n + p : p;
        else
            window.numbers[k] = p > n ? p - n : p;
    }
    return window;
}

Window shortcuts(int barStyle, int firstVisibleIcon, int carouselStart, int programCount)
{
    if (barStyle == FixedStyle)
        return carousel(carouselStart, programCount);
    Window window;
    window.carouselStart = carouselStart;
    for (int k = 0; k < Slots; ++k)
        window.numbers[k] = firstVisibleIcon + k + 1;
    return window;
}

Arrows arrows(int barStyle, int firstVisibleIcon, int programCount)
{
    if (barStyle == FixedStyle) {
        // The carousel has more to show only when it cannot hold every shortcut at once.
        const bool more = programCount >= 6;
        return { more, more };
    }
    return { firstVisibleIcon >= 1, firstVisibleIcon < programCount - Slots };
}

std::optional<ArrowIcons> arrowIcons(const QString &barPosition)
{
    if (barPosition == QLatin1String("Up") || barPosition == QLatin1String("Down"))
        return ArrowIcons { QStringLiteral("mp_lft_arrw_p_nav"),
            QStringLiteral("mp_rt_arrw_p_nav") };
    if (barPosition == QLatin1String("Left") || barPosition == QLatin1String("Right"))
        return ArrowIcons { QStringLiteral("mp_up_arrw_p_nav"),
            QStringLiteral("mp_dwn_arrw_p_nav") };
    return std::nullopt;
}

SlotPlace slotPlace(QPoint place, int iconSize, int selectedSize, bool highlighted)
{
    if (!highlighted)
        return { place, iconSize };
    const int o = iconSize < selectedSize ? (selectedSize - iconSize) / 2 : 0;
    return { place - QPoint(o, o), selectedSize };
}

std::optional<MusicLayout> musicLayout(
    const QString &barPosition, int activePlayer, const std::array<QPoint, Slots> &p)
{
    const bool vertical
        = barPosition == QLatin1String("Left") || barPosition == QLatin1String("Right");
    const bool horizontal
        = barPosition == QLatin1String("Up") || barPosition == QLatin1String("Down");
    if (!vertical && !horizontal)
        return std::nullopt;
    MusicLayout layout;
    if (vertical) {
        layout.sizes = { 30, 20, 20, 24, 20 };
        layout.places[0] = p[0] + QPoint(0, 20);
        layout.places[2] = p[2] + QPoint(4, -10);
        layout.places[3] = p[3] + QPoint(0, -20);
        layout.places[4] = p[4] + QPoint(4, -26);
    } else if (activePlayer == 1) {
        // The platform's player: its icon and three controls.
        layout.sizes = { 30, 20, 20, 24, 20 };
        layout.places[0] = p[0] + QPoint(20, 0);
        layout.places[2] = p[2] + QPoint(-10, 8);
        layout.places[3] = p[3] + QPoint(-20, 4);
        layout.places[4] = p[4] + QPoint(-26, 8);
    } else {
        // The cover, small controls in a row after it, and the track name below them.
        layout.sizes = { 30, 14, 14, 14, 14 };
        layout.places[0] = p[0] + QPoint(10, 0);
        layout.places[2] = QPoint(p[1].x() + 10, p[2].y());
        layout.places[3] = QPoint(p[1].x() + 30, p[3].y());
        layout.places[4] = QPoint(p[1].x() + 50, p[4].y());
        layout.nowPlaying = QPoint(p[1].x() + 10, p[0].y() + 16);
    }
    return layout;
}

std::optional<int> slideDelta(const QString &barPosition, int barHidden)
{
    const int out = barHidden == 1 ? 1 : -1;
    if (barPosition == QLatin1String("Up") || barPosition == QLatin1String("Down")
        || barPosition == QLatin1String("Right"))
        return out * SlidePixels;
    // A bar on the left edge leaves to the left.
    if (barPosition == QLatin1String("Left"))
        return -out * SlidePixels;
    return std::nullopt;
}

} // namespace BarWindow
