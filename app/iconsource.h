#pragma once
// Where a shortcut's icon comes from, for the bar and for the editors that show the same icon.

#include <QString>

namespace Icons {

// A theme icon name (no "/"), or a phone path: absolute, or relative to the folder of the
// shortcut's command (up to and including its last "/").
struct IconSource
{
    bool themeIcon = false;
    QString value;
};
IconSource iconSource(const QString &icon, const QString &exec);

} // namespace Icons
