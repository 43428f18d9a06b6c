#pragma once
// What a number from a skin or a settings file may be: sizes and positions within what a
// 240 x 320 screen can use, counts and intervals within sane limits, so that no value of a file
// can make a picture of gigabytes, a loop of billions or an overflow in the layout's sums.
// ZConfig::readNumEntry() with a range clamps to it and warns once, naming file, group and key.

struct NumberRange
{
    int min;
    int max;
};

namespace Ezx::Numbers {

inline constexpr NumberRange Size { 0, 320 }; // edge lengths, widths, heights, text sizes
inline constexpr NumberRange Position { -320, 640 }; // x and y, offsets and distances
inline constexpr NumberRange Count { -999, 999 }; // shortcuts, notes (below 0: none)
inline constexpr NumberRange Lines { 0, 32 }; // text lines of a label
inline constexpr NumberRange IntervalMs { 0, 3600000 }; // timer intervals, up to an hour
inline constexpr NumberRange Minutes { 0, 10080 }; // wallpaper changes, up to a week

} // namespace Ezx::Numbers
