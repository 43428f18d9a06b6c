#pragma once
// The small pictures of the settings dialogs' rows.

#include <QPixmap>
#include <QString>

class RES_ICON_Reader;

namespace RowIcon {

// Rows take pictures up to this height; a taller one is scaled to a square of it.
inline constexpr int Size = 19;

QPixmap fit(const QPixmap &picture);

// A picture file of the phone, unscaled; null unless it is a regular file that loads (a pipe
// or device is never opened).
QPixmap load(const QString &phonePath);

// A shortcut's or button's picture from its Icon and Exec values: a name without "/" is a
// theme icon; a path is loaded from the phone, a relative one from the folder of the Exec
// value. Fitted to a row; null when nothing can be loaded.
QPixmap ResolveIcon(const QString &icon, const QString &exec, const RES_ICON_Reader &reader);

} // namespace RowIcon

using RowIcon::ResolveIcon;
