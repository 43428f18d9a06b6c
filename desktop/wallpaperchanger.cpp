/*
 * Turns a folder into an ordered picture list and works out which picture follows and when.
 * Folders are read through their host path, but the list keeps the phone path, so nextImage() can
 * match it against a stored phone path. FolderListing holds the last settled listing; the other
 * functions keep no state.
 */
#include "wallpaperchanger.h"

#include "devicepath.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace WallpaperChanger {

bool isImageName(const QString &name)
{
    const QString lower = name.toLower();
    const QString suffix = lower.mid(lower.lastIndexOf(QLatin1Char('.')) + 1);
    return suffix == QLatin1String("png") || suffix == QLatin1String("jpg")
        || suffix == QLatin1String("gif") || suffix == QLatin1String("bmp");
}

QStringList imageList(const QString &folder, const QStringList &names)
{
    QStringList images;
    for (const QString &name : names) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (isImageName(name))
            images.append(folder + QLatin1Char('/') + name);
    }
    return images;
}

bool scanFolder(const QString &folder, QStringList *images)
{
    const QString hostPath = Ezx::devicePath(folder);
    const QFileInfo info(hostPath);
    if (!info.isDir() || !info.isReadable())
        return false;
    QDir dir(hostPath);
    if (!dir.isReadable())
        return false;
    const QStringList names = dir.entryList(
        { QStringLiteral("*") }, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    *images = imageList(folder, names);
    return true;
}

bool FolderListing::scan(const QString &folder, QStringList *images)
{
    constexpr qint64 SettleMs = 2000;
    const QFileInfo info(Ezx::devicePath(folder));
    const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    // With a stamp of 10000, a scan at 11500 is unsettled and one at 12000 settled. A stamp in the
    // future never settles, so such a folder is read each time.
    const bool settled = stamp >= 0 && QDateTime::currentMSecsSinceEpoch() - stamp >= SettleMs;
    if (settled && folder == m_folder && stamp == m_stamp) {
        *images = m_images;
        return true;
    }
    // Dropped before reading, so a failed or unsettled scan leaves no old listing to match later.
    m_folder.clear();
    m_stamp = -1;
    if (!scanFolder(folder, images))
        return false;
    if (settled) {
        m_folder = folder;
        m_stamp = stamp;
        m_images = *images;
    }
    return true;
}

QString nextImage(const QStringList &images, const QString &current)
{
    for (qsizetype i = 0; i + 1 < images.size(); ++i) {
        if (images.at(i) == current)
            return images.at(i + 1);
    }
    return images.isEmpty() ? QString() : images.first();
}

bool intervalDue(const QDateTime &last, const QDateTime &now, int minutes)
{
    // For 5 minutes, 299 seconds is not due and 300 is. An invalid time makes secsTo() give 0, due
    // only when minutes is 0 or less.
    return last.secsTo(now) >= qint64(minutes) * 60;
}

QDateTime intervalStart(const QDateTime &last, const QDateTime &now)
{
    return last.isValid() && now < last ? now : last;
}

} // namespace WallpaperChanger
