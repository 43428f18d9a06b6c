#include "screenpng.h"

#include <QBuffer>
#include <QImageWriter>

#include <png.h>

namespace Ezx {

namespace {

// zlib's fastest level that compresses. Qt's own writer takes about twice as long at that
// level, most of it choosing a filter for every row, which a screen does not need: its flat
// areas and gradients go to runs of zeros with the Sub filter alone.
constexpr int DeflateLevel = 1;
// Qt's writer turns a quality q into zlib's level (100 - q) * 9 / 91: 85 is level 1.
constexpr int QtWriterQuality = 85;

void appendBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushNothing(png_structp) { }

// libpng reports an error by a long jump back here, so nothing between setjmp and the end has a
// destructor; the bytes go to the caller's array.
bool encodeRgb32(const QImage &rgb32, QByteArray *out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(rgb32.width()), png_uint_32(rgb32.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, DeflateLevel);
    png_write_info(png, info);
    // A pixel of RGB32 is the word 0xffRRGGBB: its alpha byte is dropped.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < rgb32.height(); ++y)
        png_write_row(png, rgb32.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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
    QByteArray png;
    png.reserve(qsizetype(picture.width()) * picture.height());
    return encodeRgb32(picture, &png) ? png : QByteArray();
}

} // namespace Ezx
