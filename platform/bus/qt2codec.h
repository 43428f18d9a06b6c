#pragma once
// Encodings the phone's peers speak on the bus and in queue files (Qt 2 data streams,
// big-endian). Readers never read past the end of their data: what is missing reads as 0 or
// empty.

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QUuid>

namespace Qt2 {

// A QCString: 32-bit length counting a terminating NUL, the bytes, the NUL. A null string is
// a length of 0 and nothing more.
void writeCString(QDataStream &out, const QByteArray &text);
QByteArray readCString(QDataStream &in);

// A UUID: data1 (32 bits), data2, data3 (16 bits each), data4 (8 bytes).
void writeUuid(QDataStream &out, const QUuid &uuid);
QUuid readUuid(QDataStream &in);

qint32 readInt(QDataStream &in);
QString readString(QDataStream &in);

} // namespace Qt2
