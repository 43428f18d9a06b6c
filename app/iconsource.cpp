#include "iconsource.h"

namespace Icons {

IconSource iconSource(const QString &icon, const QString &exec)
{
    const QChar slash = QLatin1Char('/');
    if (!icon.contains(slash))
        return { true, icon };
    if (icon.startsWith(slash))
        return { false, icon };
    // lastIndexOf gives -1 without a "/", so the folder is then empty.
    return { false, exec.left(exec.lastIndexOf(slash) + 1) + icon };
}

} // namespace Icons
