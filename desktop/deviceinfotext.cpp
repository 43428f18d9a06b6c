#include "deviceinfotext.h"

#include "devicefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace DeviceInfo {

QString versionText(const QString &apHeading, const std::optional<QString> &apLine,
    const QString &bpHeading, const QString &bpVersion)
{
    QString text = QStringLiteral("\n%1:\n").arg(apHeading);
    if (apLine)
        text += QStringLiteral("%1\n\n").arg(*apLine);
    text += QStringLiteral("%1:\n").arg(bpHeading);
    text += QStringLiteral("%1\n").arg(bpVersion);
    return text;
}

std::optional<QString> firstLine(const QString &hostPath)
{
    // A FIFO or device in its place could block the desktop: only a regular file is read.
    const int fd = Ezx::DeviceFile::openForReading(hostPath);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QTextStream in(&file);
    return in.readLine();
}

} // namespace DeviceInfo
