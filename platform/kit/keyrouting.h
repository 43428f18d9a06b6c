#pragma once
// How the kit routes the phone's keys. The soft keys click the window's soft-key bar. A key sent
// to a window goes where the keyboard would send it: to the window's focus widget, from which
// Qt passes what that widget ignores up its parents to the window. Each handler on the way sees
// the key once; the application object applies this to every key it delivers.

class QKeyEvent;
class QWidget;
class ZSoftKey;

namespace Ezx::KeyRouting {

// Handles a soft-key press or release on the bar; false for other keys or without a bar.
bool softKey(ZSoftKey *bar, QKeyEvent *event);

// The widget that takes a key sent to target: the focus widget of target when target is a
// window and a visible widget inside it has the focus, otherwise target itself.
QWidget *receiver(QWidget *target);

} // namespace Ezx::KeyRouting
