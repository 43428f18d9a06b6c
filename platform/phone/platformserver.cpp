/*
 * Sends requests as messages on one fixed bus channel and packs their arguments as headerless
 * big-endian QDataStream bytes.
 */
#include "platformserver.h"

#include "qcopchannel.h"
#include "wirenames.h"

#include <QDataStream>
#include <QIODevice>
#include <QLatin1String>

namespace Ezx::PlatformServer {

void request(const QByteArray &msg, const QByteArray &data)
{
    QCopChannel::send(QLatin1String(Wire::PlatformServerChannel), msg, data);
}

QByteArray stringArg(const QString &value)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    // Arguments are texts: a null and an empty one make the same request.
    out << (value.isNull() ? QString(QLatin1String("")) : value);
    return data;
}

QByteArray intArg(int value)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    // qint32 fixes the width at four bytes: 5 becomes 00 00 00 05 and -1 becomes FF FF FF FF.
    out << qint32 { value };
    return data;
}

} // namespace Ezx::PlatformServer
