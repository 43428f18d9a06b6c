/*
 * Translates messages of the notification channel into changes of what is pending, and sends
 * withdrawals in the same two-int form that change() reads.
 */
#include "missednotice.h"

#include "qcopchannel.h"
#include "qt2codec.h"
#include "wirenames.h"

#include <QDataStream>
#include <QIODevice>

namespace MissedNotice {

std::optional<Change> change(const QByteArray &msg, const QByteArray &data)
{
    const bool added = msg == AddItem;
    if (!added && msg != RemoveItem)
        return std::nullopt;
    QDataStream in(data);
    const qint32 type = Qt2::readInt(in);
    Qt2::readInt(in); // the second value means nothing here
    // One check covers both reads, because a stream keeps its error state.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    if (type == CallType)
        return Change { Kind::Call, added };
    if (type == MessageType)
        return Change { Kind::Message, added };
    return std::nullopt;
}

void withdraw(Kind kind)
{
    const qint32 type = kind == Kind::Call ? CallType : MessageType;
    QByteArray data;
    // QDataStream writes big-endian by default, as the channel expects.
    QDataStream(&data, QIODevice::WriteOnly) << type << type;
    QCopChannel::send(QLatin1String(Ezx::Wire::NotificationChannel), RemoveItem, data);
}

} // namespace MissedNotice
