#pragma once
// The desktop's pictures (clock digits and values, calendar, hands, faces, bases, skin and
// wallpaper pictures), each decoded once and kept, so showing a picture again costs a look at
// its file, not a decode. A file that changed on disk (size, time or identity) is decoded
// again. Up to LimitBytes of decoded pixels stay; the least recently used go first.

#include <QPixmap>
#include <QString>

namespace PictureCache {

// A value-mode skin's 84 pictures of 72 x 72 take 1.7 MB; the pictures of one composition
// (wallpaper, skin, base, face and hands) under 1 MB.
constexpr qint64 LimitBytes = 6 * 1024 * 1024;

// The picture of a host file; a null pixmap when it cannot be read (not kept).
QPixmap picture(const QString &hostPath);
void clear();
// Files decoded since the start.
int decodes();

} // namespace PictureCache
