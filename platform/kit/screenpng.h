#pragma once
// A picture of the screen as PNG bytes, encoded for speed: a screenshot's round trip waits for
// the encoder. Still a lossless PNG that every reader takes: each pixel decodes as it was.

#include <QByteArray>
#include <QImage>

namespace Ezx {

// The PNG's bytes; empty for a null picture or one that cannot be encoded.
QByteArray screenPng(const QImage &picture);

} // namespace Ezx
