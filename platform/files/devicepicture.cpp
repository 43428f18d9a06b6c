#include "devicepicture.h"

#include "devicefile.h"

#include <QBuffer>
#include <QImageReader>

namespace Ezx::DevicePicture {

namespace {

// The format a picture's first bytes name. Qt finds the format of unnamed data by asking every
// image plugin in turn, which loads each of them (gif and ico before jpeg); a format named and
// Qt's guessing turned off loads the one that reads it, or none for the formats Qt has built in.
QByteArray formatOf(const QByteArray &data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (data.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (data.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    return QByteArray();
}

// A reader of the bytes in the format given or the one they name; when that format cannot read
// them (or none is known), one that tries every format, as Qt does.
void setUp(QImageReader &reader, const QByteArray &data, const char *format)
{
    const QByteArray named = format ? QByteArray(format) : formatOf(data);
    if (named.isEmpty())
        return;
    reader.setFormat(named);
    reader.setAutoDetectImageFormat(false);
    if (reader.canRead())
        return;
    reader.setAutoDetectImageFormat(true);
    reader.setFormat(format ? QByteArray(format) : QByteArray());
}

} // namespace

QByteArray bytes(const QString &hostPath)
{
    QByteArray data;
    if (DeviceFile::read(hostPath, data, LimitBytes) != DeviceFile::Status::Ok)
        return QByteArray();
    return data;
}

QImage image(const QString &hostPath, const char *format)
{
    QByteArray data = bytes(hostPath);
    if (data.isEmpty())
        return QImage();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    setUp(reader, data, format);
    return reader.read();
}

bool canRead(const QString &hostPath)
{
    QByteArray data = bytes(hostPath);
    if (data.isEmpty())
        return false;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    setUp(reader, data, nullptr);
    return reader.canRead();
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
    setUp(reader, data, nullptr);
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
