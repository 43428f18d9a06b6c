/*
 * Packs numbers with QDataStream, four bytes each, with no count in front.
 */
#include "messagedata.h"

#include <QDataStream>
#include <QIODevice>

QByteArray TestSupport::ints(const QList<qint32> &values)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    for (qint32 value : values)
        out << value;
    return data;
}
