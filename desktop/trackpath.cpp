#include "trackpath.h"

#include "devicefile.h"
#include "devicepath.h"
#include "devicepicture.h"

#include <QFile>
#include <QPixmap>
#include <QTextStream>

#include <unistd.h>

namespace TrackPath {

namespace {

constexpr char NowPlayingFile[] = "/tmp/rbcurrent";
// No path is longer; a file without line breaks is not read whole.
constexpr qint64 MaxPath = 4096;

// A phone picture that cannot be read leaves picture as it was.
void loadInto(QPixmap &picture, const QString &phonePath)
{
    const QPixmap loaded
        = QPixmap::fromImage(Ezx::DevicePicture::image(Ezx::devicePath(phonePath)));
    if (!loaded.isNull())
        picture = loaded;
}

QString replaceLeadingRoot(const QString &directory, QLatin1String root, QLatin1String phone)
{
    if (directory.lastIndexOf(root) != 0)
        return directory;
    return phone + directory.mid(root.size());
}

} // namespace

QString nowPlaying()
{
    // A FIFO or a folder in the file's place reads as no track, without waiting on it.
    const int fd = Ezx::DeviceFile::openForReading(Ezx::devicePath(QLatin1String(NowPlayingFile)));
    if (fd < 0)
        return QString();
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QString();
    }
    QTextStream in(&file);
    return in.readLine(MaxPath);
}

QString directory(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString mapRoot(const QString &directory)
{
    const QString card
        = replaceLeadingRoot(directory, QLatin1String("/MMC/"), QLatin1String("/mmc/mmca1/"));
    return replaceLeadingRoot(
        card, QLatin1String("/Phone/"), QLatin1String("/ezxlocal/download/mystuff/"));
}

QString trackName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

void loadCover(QPixmap &picture, const QString &phoneDirectory)
{
    loadInto(picture, phoneDirectory + QLatin1String("folder.jpg"));
    loadInto(picture, phoneDirectory + QLatin1String("cover.jpg"));
}

} // namespace TrackPath
