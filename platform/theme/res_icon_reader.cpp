#include "res_icon_reader.h"

#include "currenttheme.h"
#include "devicepath.h"
#include "devicepicture.h"
#include "filestamp.h"
#include "zconfig.h"

#include <QCache>
#include <QFile>
#include <QHash>

#include <sys/stat.h>

namespace {

// A plain file name: no way out of the theme directory.
bool isIconName(const QString &name)
{
    // The test for two dots is broad, so "a..b" is refused as well. A NUL would cut the path short
    // once it reaches stat() as a C string.
    return !name.isEmpty() && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

struct KeptIcon
{
    Ezx::FileStamp stamp;
    QPixmap icon;
};

// Icons by path, up to 4 MiB of pictures; the least recently used go first.
QCache<QString, KeptIcon> &keptIcons()
{
    thread_local QCache<QString, KeptIcon> icons(4096);
    return icons;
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
    // Kept with the file's version, so a theme rewritten in place is seen too. A cache of our
    // own: Qt's shared one wakes the program twice a minute to tidy itself.
    if (const KeptIcon *kept = keptIcons().object(path); kept && kept->stamp == st)
        return kept->icon;
    const QPixmap icon = QPixmap::fromImage(Ezx::DevicePicture::image(path, "PNG"));
    if (!icon.isNull()) {
        const int kib = qMax(1, int(qint64(icon.width()) * icon.height() * 4 / 1024));
        keptIcons().insert(path, new KeptIcon { st, icon }, kib);
    }
    return icon;
}

QString RES_ICON_Reader::iconPath(const QString &name)
{
    if (!isIconName(name))
        return QString();
    const QString dir = Ezx::Theme::currentDir();
    if (dir.isEmpty())
        return QString();
    // Paths by name, for the theme and device root they were made in.
    thread_local QString keptDir;
    thread_local QString keptRoot;
    thread_local QHash<QString, QString> paths;
    const QString root = Ezx::deviceRoot();
    if (dir != keptDir || root != keptRoot || paths.size() >= 512) {
        paths.clear();
        keptDir = dir;
        keptRoot = root;
    }
    const auto known = paths.constFind(name);
    if (known != paths.constEnd())
        return *known;
    const QString path = Ezx::devicePath(dir) + QLatin1Char('/') + name + QLatin1String(".png");
    paths.insert(name, path);
    return path;
}
