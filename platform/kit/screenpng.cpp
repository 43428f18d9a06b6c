#include "screenpng.h"

#include <QBuffer>
#include <QImageWriter>

#include <array>

namespace Ezx {

namespace {

// zlib's fastest level that compresses (Qt's default level takes five times as long for a
// file 15 % smaller). Qt's own writer at this level takes 1.6 times as long again, choosing a
// filter for every row, which a screen does not need: its flat areas and gradients go to runs
// of zeros with the Sub filter alone.
constexpr int DeflateLevel = 1;
constexpr quint8 SubFilter = 1;
// Qt's writer turns a quality q into zlib's level (100 - q) * 9 / 91: 85 is level 1.
constexpr int QtWriterQuality = 85;

constexpr std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> table {};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

quint32 crc32Of(const QByteArray &bytes, qsizetype from)
{
    static constexpr std::array<quint32, 256> Table = crcTable();
    quint32 crc = 0xffffffffu;
    for (qsizetype i = from; i < bytes.size(); ++i)
        crc = Table[(crc ^ quint8(bytes.at(i))) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    const char bytes[4] = { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char *type, const char *data, qsizetype size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    appendBigEndian(out, crc32Of(out, start));
}

// The rows as PNG stores them with the Sub filter: a filter byte, then each of red, green and
// blue less the same channel of the pixel to its left.
QByteArray subFilteredRows(const QImage &rgb32)
{
    const int width = rgb32.width();
    QByteArray rows(qsizetype(rgb32.height()) * (1 + 3 * qsizetype(width)), Qt::Uninitialized);
    auto *out = reinterpret_cast<quint8 *>(rows.data());
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb32.constScanLine(y));
        *out++ = SubFilter;
        QRgb left = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            *out++ = quint8(qRed(pixel) - qRed(left));
            *out++ = quint8(qGreen(pixel) - qGreen(left));
            *out++ = quint8(qBlue(pixel) - qBlue(left));
            left = pixel;
        }
    }
    return rows;
}

QByteArray viaQtWriter(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(QtWriterQuality);
    return writer.write(picture) ? png : QByteArray();
}

} // namespace

QByteArray screenPng(const QImage &picture)
{
    if (picture.isNull())
        return QByteArray();
    // Screens are opaque 32-bit pictures; anything else (alpha, a palette) goes the long way.
    if (picture.format() != QImage::Format_RGB32)
        return viaQtWriter(picture);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(picture.width()));
    appendBigEndian(header, quint32(picture.height()));
    // 8 bits a channel, RGB, deflate, adaptive filtering, no interlace.
    header.append("\x08\x02\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header.constData(), header.size());
    // qCompress gives a zlib stream, as the image data is, after a length of its own.
    const QByteArray stream = qCompress(subFilteredRows(picture), DeflateLevel);
    constexpr qsizetype LengthPrefix = 4;
    if (stream.size() <= LengthPrefix)
        return QByteArray();
    appendChunk(png, "IDAT", stream.constData() + LengthPrefix, stream.size() - LengthPrefix);
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace Ezx
