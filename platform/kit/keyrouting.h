#pragma once
// How the kit's windows route the phone's keys: the soft keys click the window's soft-key bar,
// and a key sent to a window while a child of it has the focus goes to that child first, as
// the keyboard would deliver it (keys the child ignores come back to the window).

class QKeyEvent;
class QWidget;
class ZSoftKey;

namespace Ezx::KeyRouting {

// Handles a soft-key press or release on the bar; false for other keys or without a bar.
bool softKey(ZSoftKey *bar, QKeyEvent *event);

// Sends the event to window's focus child. guard is the window's own flag that keeps the
// event from being forwarded again when it comes back. False when there is nothing to forward.
bool forwardToFocus(QWidget *window, QKeyEvent *event, bool &guard);

} // namespace Ezx::KeyRouting
