#pragma once
// The phone screen's fixed geometry. The layout formulas of the idle screen assume a header at
// the top and the soft-key bar at the bottom with about 266 pixels of content between.

namespace Ezx::Screen {

inline constexpr int Width = 240;
inline constexpr int Height = 320;
inline constexpr int HeaderHeight = 24;
inline constexpr int SoftKeyHeight = 30;
inline constexpr int ContentHeight = Height - HeaderHeight - SoftKeyHeight;

// A widget moved here lies outside the visible area: this is how elements are hidden.
inline constexpr int Parked = 321;

} // namespace Ezx::Screen
