#include "rowicon.h"

#include "devicepath.h"
#include "devicepicture.h"
#include "filestamp.h"
#include "iconsource.h"
#include "res_icon_reader.h"

#include <QFileInfo>
#include <QHash>

namespace RowIcon {

namespace {
constexpr qsizetype MaxKept = 256;
} // namespace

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
    // A list of thousands of rows shows a few icons: each file's fitted picture is kept while
    // the file stays as it was.
    struct Kept
    {
        Ezx::FileStamp stamp;
        QPixmap picture;
    };
    thread_local QHash<QString, Kept> kept;
    const QString path = source.themeIcon
        ? RES_ICON_Reader::iconPath(source.value)
        : (source.value.isEmpty() ? QString() : Ezx::devicePath(source.value));
    const Ezx::FileStamp stamp = Ezx::FileStamp::of(path);
    const auto known = kept.constFind(path);
    if (stamp.exists && known != kept.constEnd() && known->stamp == stamp)
        return known->picture;
    const QPixmap picture
        = source.themeIcon ? fit(reader.getIcon(source.value, false)) : fit(load(source.value));
    if (stamp.exists && stamp.settled()) {
        if (kept.size() >= MaxKept)
            kept.clear();
        kept.insert(path, { stamp, picture });
    }
    return picture;
}

} // namespace RowIcon
