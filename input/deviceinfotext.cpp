#include "deviceinfotext.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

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
    if (!QFileInfo(hostPath).isFile())
        return std::nullopt;
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    return in.readLine();
}

} // namespace DeviceInfo
