#pragma once
// The wallpaper changer's rules, free of widgets: which files of a folder it takes, in which
// order, which one comes next, and when the interval has run out. Folder and image paths are
// phone paths, as AM/Wallpath and AM/Wall hold them.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace WallpaperChanger {

// True for a name whose lower-cased text after the last "." (the whole name without one) is
// png, jpg, gif or bmp.
bool isImageName(const QString &name);

// folder + "/" + name for every image name, in the order given.
QStringList imageList(const QString &folder, const QStringList &names);

// Lists the folder's files (hidden ones too, no folders), sorted by name ignoring case, and
// keeps the images. False when the folder cannot be read.
bool scanFolder(const QString &folder, QStringList *images);

// scanFolder() again only when the folder changed since the last listing: a changer step on a
// folder of thousands of pictures reads and sorts it once. A folder changed within the last
// two seconds is listed again, as its time stamp may not yet tell two changes apart.
class FolderListing
{
public:
    bool scan(const QString &folder, QStringList *images);

private:
    QString m_folder;
    qint64 m_stamp = -1;
    QStringList m_images;
};

// The entry after the current one; the first entry when the current one is the last or not in
// the list; "" for an empty list.
QString nextImage(const QStringList &images, const QString &current);

// True once at least `minutes` minutes have passed from `last` to `now`.
bool intervalDue(const QDateTime &last, const QDateTime &now, int minutes);

// The time the interval runs from: the last change, or now when the clock has been set back
// before it, so that the changer steps an interval after the set-back instead of waiting for
// the clock to pass the last change again.
QDateTime intervalStart(const QDateTime &last, const QDateTime &now);

} // namespace WallpaperChanger
