#include "res_icon_reader.h"

#include "currenttheme.h"
#include "devicepath.h"
#include "devicepicture.h"
#include "filestamp.h"
#include "zconfig.h"

#include <QFile>
#include <QPixmapCache>

#include <sys/stat.h>

namespace {

// A plain file name: no way out of the theme directory.
bool isIconName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

} // namespace

QPixmap RES_ICON_Reader::getIcon(const char *name, bool flag) const
{
    return getIcon(name ? QString::fromUtf8(name) : QString(), flag);
}

QPixmap RES_ICON_Reader::getIcon(const QString &name, bool flag) const
{
    Q_UNUSED(flag);
    const QString path = iconPath(name);
    if (path.isEmpty())
        return QPixmap();
    const Ezx::FileStamp st = Ezx::FileStamp::of(path);
    if (!st.exists || !st.regular)
        return QPixmap();
    // Keyed by the file's version as well, so a theme rewritten in place is seen too.
    const QString key = QStringLiteral("ezx-icon:%1:%2:%3:%4")
                            .arg(path, QString::number(qint64(st.inode)),
                                QString::number(qint64(st.size)), QString::number(st.modified));
    QPixmap icon;
    if (QPixmapCache::find(key, &icon))
        return icon;
    icon = QPixmap::fromImage(Ezx::DevicePicture::image(path, "PNG"));
    if (!icon.isNull())
        QPixmapCache::insert(key, icon);
    return icon;
}

QString RES_ICON_Reader::iconPath(const QString &name)
{
    if (!isIconName(name))
        return QString();
    const QString dir = Ezx::Theme::currentDir();
    if (dir.isEmpty())
        return QString();
    return Ezx::devicePath(dir) + QLatin1Char('/') + name + QLatin1String(".png");
}
