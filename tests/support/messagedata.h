#pragma once
// The data of a bus message, built the way its sender builds it.

#include <QByteArray>
#include <QList>

namespace TestSupport {

// The numbers one after another, each a qint32 as QDataStream writes it (the data of
// "key(int,int,int)", "addItem(int,...)" and the like).
QByteArray ints(const QList<qint32> &values);

} // namespace TestSupport
