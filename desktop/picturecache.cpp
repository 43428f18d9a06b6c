#include "picturecache.h"

#include "devicepicture.h"
#include "filestamp.h"

#include <QCache>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <memory>
#include <optional>

namespace PictureCache {

namespace {

// What tells one version of a file from another.
struct Stamp
{
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &o) const
    {
        return size == o.size && modifiedNs == o.modifiedNs && inode == o.inode;
    }
};

struct Entry
{
    QPixmap pixmap;
    Stamp stamp;
};

// A regular file's stamp; nothing for anything else.
std::optional<Stamp> stampOf(const QString &path)
{
    // Without a stat while the file's watch reports no change.
    const Ezx::FileStamp st = Ezx::FileStamp::of(path);
    if (!st.exists || !st.regular)
        return std::nullopt;
    return Stamp { qint64(st.size), st.modified, quint64(st.inode) };
}

QCache<QString, Entry> &cache()
{
    // Costs are in KB.
    static QCache<QString, Entry> pictures(int(LimitBytes / 1024));
    return pictures;
}

int decodeCount = 0;

} // namespace

QPixmap picture(const QString &hostPath)
{
    // A relative path is a file name left without its folder (a skin that is none): no picture.
    if (hostPath.isEmpty() || QDir::isRelativePath(hostPath))
        return QPixmap();
    const std::optional<Stamp> stamp = stampOf(hostPath);
    if (!stamp) {
        cache().remove(hostPath);
        return QPixmap();
    }
    if (const Entry *kept = cache().object(hostPath); kept && kept->stamp == *stamp)
        return kept->pixmap;
    auto entry = std::make_unique<Entry>();
    ++decodeCount;
    entry->pixmap = QPixmap::fromImage(Ezx::DevicePicture::image(hostPath));
    if (entry->pixmap.isNull()) {
        cache().remove(hostPath);
        return QPixmap();
    }
    entry->stamp = *stamp;
    const QPixmap pixmap = entry->pixmap;
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
    cache().insert(hostPath, entry.release(), int(qMax<qint64>(1, bytes / 1024)));
    return pixmap;
}

void clear()
{
    cache().clear();
}

int decodes()
{
    return decodeCount;
}

} // namespace PictureCache
