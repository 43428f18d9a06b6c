#pragma once
// What a transparent kit widget stands on: the options menu, a popup's box or a window. Text
// without a colour of its own takes the theme's text colour for that surface.

#include <QColor>

class QWidget;

namespace Ezx {

struct PhoneTheme;

enum class Surface { Window, Popup, Menu };

// The nearest options menu or popup among the widget and its parents; a window otherwise.
Surface surfaceOf(const QWidget *widget);

QColor surfaceColor(Surface surface, const PhoneTheme &theme);
QColor surfaceText(Surface surface, const PhoneTheme &theme);

} // namespace Ezx
