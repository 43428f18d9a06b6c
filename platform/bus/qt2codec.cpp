#include "qt2codec.h"

#include <QIODevice>

namespace Qt2 {

namespace {

// The bytes a reader may still take from the stream, or -1 when the stream has failed. What we
// decode comes from byte arrays and files, where that is all that is left.
qint64 bytesLeft(QDataStream &in)
{
    if (in.status() != QDataStream::Ok || !in.device())
        return -1;
    return in.device()->bytesAvailable();
}

// A length prefix larger than what is left, or a broken value: it is missing. Consume the rest
// so that later reads see the end as well.
void fail(QDataStream &in, QDataStream::Status status = QDataStream::ReadPastEnd)
{
    in.setStatus(status);
    if (QIODevice *device = in.device())
        device->skip(device->bytesAvailable());
}

} // namespace

void writeCString(QDataStream &out, const QByteArray &text)
{
    if (text.isNull()) {
        out << quint32(0);
        return;
    }
    out << quint32(text.size() + 1);
    out.writeRawData(text.constData(), int(text.size()));
    out << quint8(0);
}

QByteArray readCString(QDataStream &in)
{
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || length == 0)
        return QByteArray();
    if (qint64(length) > bytesLeft(in)) {
        fail(in);
        return QByteArray();
    }
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (in.readRawData(bytes.data(), int(length)) != int(length)) {
        in.setStatus(QDataStream::ReadPastEnd);
        return QByteArray();
    }
    // The text ends at its first NUL, normally the terminating one.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

void writeUuid(QDataStream &out, const QUuid &uuid)
{
    out << quint32(uuid.data1) << quint16(uuid.data2) << quint16(uuid.data3);
    out.writeRawData(reinterpret_cast<const char *>(uuid.data4), 8);
}

QUuid readUuid(QDataStream &in)
{
    if (bytesLeft(in) < 16) {
        fail(in);
        return QUuid();
    }
    quint32 data1 = 0;
    quint16 data2 = 0;
    quint16 data3 = 0;
    uchar data4[8] = {};
    in >> data1 >> data2 >> data3;
    if (in.readRawData(reinterpret_cast<char *>(data4), 8) != 8) {
        in.setStatus(QDataStream::ReadPastEnd);
        return QUuid();
    }
    return QUuid(data1, data2, data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5],
        data4[6], data4[7]);
}

qint32 readInt(QDataStream &in)
{
    qint32 value = 0;
    in >> value;
    return in.status() == QDataStream::Ok ? value : 0;
}

QString readString(QDataStream &in)
{
    quint32 bytes = 0;
    in >> bytes;
    if (in.status() != QDataStream::Ok || bytes == 0xffffffffu)
        return QString();
    if (bytes == 0)
        return QString(QLatin1String(""));
    if (bytes % 2 != 0) {
        // Half a UTF-16 code unit: this is not a string.
        fail(in, QDataStream::ReadCorruptData);
        return QString();
    }
    if (qint64(bytes) > bytesLeft(in)) {
        fail(in);
        return QString();
    }
    QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
    if (in.readRawData(raw.data(), int(bytes)) != int(bytes)) {
        in.setStatus(QDataStream::ReadPastEnd);
        return QString();
    }
    const bool bigEndian = in.byteOrder() == QDataStream::BigEndian;
    QString text(qsizetype(bytes / 2), Qt::Uninitialized);
    QChar *out = text.data();
    const auto *p = reinterpret_cast<const uchar *>(raw.constData());
    for (quint32 i = 0; i < bytes / 2; ++i, p += 2)
        out[i] = bigEndian ? QChar(ushort((p[0] << 8) | p[1])) : QChar(ushort((p[1] << 8) | p[0]));
    return text;
}

} // namespace Qt2
