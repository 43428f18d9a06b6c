/*
 * Lists phone folders and does the path arithmetic for walking them. Paths stay in phone form
 * throughout and are turned into host paths just for looking at the disk. join() and parent() work
 * on the text alone, while list() and startFolder() also check what exists.
 */
#include "folderlisting.h"

#include "devicepath.h"

#include <QDir>
#include <QFileInfo>

namespace FolderListing {

namespace {

// Takes out one slash of the last pair: "//etc" becomes "/etc".
QString withoutLastDoubleSlash(QString path)
{
    const int at = path.lastIndexOf(QLatin1String("//"));
    if (at >= 0)
        path.remove(at, 1);
    return path;
}

QStringList entries(const QDir &dir, QDir::Filters filters)
{
    // Plain code-unit order: capitals before small letters.
    QStringList names = dir.entryList(
        { QStringLiteral("*") }, filters | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    names.sort(Qt::CaseSensitive);
    return names;
}

} // namespace

Listing list(const QString &folder)
{
    const QString host = Ezx::devicePath(folder);
    Listing listing;
    // An empty path would make QDir mean the working directory, so it must stop here.
    if (host.isEmpty())
        return listing;
    const QDir dir(host);
    if (!dir.exists() || !dir.isReadable())
        return listing;
    listing.readable = true;
    listing.folders = entries(dir, QDir::Dirs);
    listing.files = entries(dir, QDir::Files);
    return listing;
}

bool isRoot(const QString &folder)
{
    return folder == QLatin1String("/") || folder == QLatin1String("//");
}

QString join(const QString &folder, const QString &name)
{
    return withoutLastDoubleSlash(withoutLastDoubleSlash(folder) + QLatin1Char('/') + name);
}

QString parent(const QString &folder)
{
    // "/a/b" gives "/a"; "/a", or a name without a slash, leaves nothing and becomes "/".
    const QString above = folder.left(qMax(0, int(folder.lastIndexOf(QLatin1Char('/')))));
    return above.isEmpty() ? QStringLiteral("/") : above;
}

QString startFolder(const QString &path)
{
    // A setting is any text ("No", a relative name, "a/../.."): only a phone folder counts.
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(QLatin1Char('/')) || clean.startsWith(QLatin1String("/..")))
        return QStringLiteral("/");
    // Each step cuts the last part off, so the walk ends at the root at the latest.
    for (QString at = clean; !isRoot(at); at = parent(at)) {
        const QString host = Ezx::devicePath(at);
        if (!host.isEmpty() && QFileInfo(host).isDir())
            return at;
    }
    return QStringLiteral("/");
}

} // namespace FolderListing
