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

// What image() would make of a file, told apart for someone who has to mend it: decoded in
// full, so a cut-off file shows, and refused beyond Qt's allocation limit as image() is.
struct Inspection
{
    enum class Status { Ok, Missing, NotAPicture, TooLarge, Damaged };
    Status status = Status::Missing;
    QSize size; // known for every status but Missing and NotAPicture
    qint64 memoryBytes = 0; // what the decoded picture takes
    qint64 limitBytes = 0; // the largest decoded picture Qt accepts
    QString error; // the decoder's words for Damaged
};
Inspection inspect(const QString &hostPath);

} // namespace Ezx::DevicePicture
