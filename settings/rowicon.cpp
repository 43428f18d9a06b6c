/*
 * Turns theme icons and phone picture files into pixmaps for list rows; whichever source
 * ResolveIcon() finds, the result passes through fit().
 */
#include "rowicon.h"

#include "devicepath.h"
#include "devicepicture.h"
#include "iconsource.h"
#include "res_icon_reader.h"

#include <QFileInfo>

namespace RowIcon {

QPixmap fit(const QPixmap &picture)
{
    // Only the height counts: 40 by 19 stays as it is, while 30 by 38 becomes 19 by 19, losing its
    // proportions. A null picture has height 0 and comes back null.
    if (picture.height() <= Size)
        return picture;
    return picture.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap load(const QString &phonePath)
{
    if (phonePath.isEmpty())
        return QPixmap();
    return QPixmap::fromImage(Ezx::DevicePicture::image(Ezx::devicePath(phonePath)));
}

QPixmap ResolveIcon(const QString &icon, const QString &exec, const RES_ICON_Reader &reader)
{
    // The same rule the shortcut bar draws its slots by.
    const Icons::IconSource source = Icons::iconSource(icon, exec);
    if (source.themeIcon)
        return fit(reader.getIcon(source.value, false));
    return fit(load(source.value));
}

} // namespace RowIcon
