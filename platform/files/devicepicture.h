#pragma once
// Pictures read through DeviceFile: the bytes are read (never blocking on something that is
// not a regular file) and decoded from memory, so a FIFO or a device in a picture's place is
// no picture instead of a frozen program.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Ezx::DevicePicture {

// A picture file larger than this is no picture: the phone's pictures are far smaller.
constexpr qint64 LimitBytes = 32 * 1024 * 1024;

// The file's bytes when it is a regular file within the limit; empty otherwise.
QByteArray bytes(const QString &hostPath);
// The decoded picture (format guessed when none is given); a null image when it cannot be.
QImage image(const QString &hostPath, const char *format = nullptr);
// Whether the file holds a picture that can be decoded, without decoding it.
bool canRead(const QString &hostPath);

} // namespace Ezx::DevicePicture
