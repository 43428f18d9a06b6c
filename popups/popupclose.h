#pragma once
// What the popups call on the desktop (the application's main widget), if there is one.

namespace Popups {

// The desktop's cancelcall(): a closed dialer or profile popup lets the next one open.
void closed();

// The desktop's clearNoti(): no missed event is pending any more.
void noticesCleared();

// Calls a slot of the desktop by name from the event loop, once the popup's key has been
// handled and its modal run has ended.
void callDesktopLater(const char *slot);

} // namespace Popups
