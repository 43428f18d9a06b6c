/*
 * Loads a picture file whole through DeviceFile::read() and leaves decoding or probing to Qt,
 * which works on the bytes in memory.
 */
#include "devicepicture.h"

#include "devicefile.h"

#include <QBuffer>
#include <QImageReader>

namespace Ezx::DevicePicture {

QByteArray bytes(const QString &hostPath)
{
    QByteArray data;
    if (DeviceFile::read(hostPath, data, LimitBytes) != DeviceFile::Status::Ok)
        return QByteArray();
    return data;
}

QImage image(const QString &hostPath, const char *format)
{
    const QByteArray data = bytes(hostPath);
    if (data.isEmpty())
        return QImage();
    return QImage::fromData(data, format);
}

bool canRead(const QString &hostPath)
{
    QByteArray data = bytes(hostPath);
    if (data.isEmpty())
        return false;
    // The buffer only refers to data, so both must outlive the reader.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

} // namespace Ezx::DevicePicture
