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
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

Inspection inspect(const QString &hostPath)
{
    Inspection result;
    QByteArray data = bytes(hostPath);
    if (data.isEmpty())
        return result;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    result.limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    result.status = Inspection::Status::NotAPicture;
    if (!reader.canRead())
        return result;
    result.size = reader.size();
    // A format the header does not tell decodes to 32 bits, as most pictures do.
    const QImage::Format format = reader.imageFormat();
    const int depth
        = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    result.memoryBytes = qint64(result.size.width()) * result.size.height() * qMax(depth, 8) / 8;
    // Checked here, as the reader would, so that the reader's own warning never shows.
    if (result.limitBytes > 0 && result.memoryBytes > result.limitBytes) {
        result.status = Inspection::Status::TooLarge;
        return result;
    }
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        result.status = Inspection::Status::Damaged;
        result.error = reader.errorString();
        return result;
    }
    result.size = decoded.size();
    result.memoryBytes = decoded.sizeInBytes();
    result.status = Inspection::Status::Ok;
    return result;
}

} // namespace Ezx::DevicePicture
