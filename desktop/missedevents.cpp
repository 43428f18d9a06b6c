// Missed calls and unread messages announced on the notification channel, and the alarm
// status the platform can report.

#include "screenx.h"

#include "desktopstate.h"
#include "globals.h"
#include "missednotice.h"
#include "popupslog.h"
#include "qt2codec.h"
#include "zlabel.h"
#include "zmissed.h"

#include <QDataStream>
#include <QDateTime>

#include <memory>

void ScreenX::NotiNueva(const QByteArray &msg, const QByteArray &payload)
{
    showClockSoon();
    if (const std::optional<MissedNotice::Change> change = MissedNotice::change(msg, payload)) {
        int &flag
            = change->kind == MissedNotice::Kind::Call ? desk.missedCalls : desk.missedMessages;
        flag = change->pending ? 1 : 0;
    }
    // An open popup or menu holds the keys, so a second one waits until it has closed; it
    // counts from the moment it shows, before the window system has moved the focus to it.
    const bool inFront = hasFocus() && !windowOpenAbove();
    if ((desk.missedCalls == 1 || desk.missedMessages == 1) && inFront) {
        const auto popup
            = std::make_unique<zMissed>(languageFile, desk.missedCalls, desk.missedMessages);
        connect(popup.get(), &zMissed::noticesCleared, this, &ScreenX::clearNoti);
        popup->exec();
        // The keys pressed while it was open were the popup's.
        desk.keyRepeatCount = 0;
        desk.heldKey = 0;
    }
}

void ScreenX::clearNoti()
{
    desk.missedCalls = 0;
    desk.missedMessages = 0;
}

void ScreenX::aStatus(const QByteArray &msg, const QByteArray &payload)
{
    // A date-time as the platform's streams write it: the Julian day and the milliseconds
    // since midnight, then two texts and an int.
    QDataStream in(payload);
    quint32 julianDay = 0;
    quint32 msecs = 0;
    in >> julianDay >> msecs;
    const QByteArray first = Qt2::readCString(in);
    const QByteArray second = Qt2::readCString(in);
    const qint32 number = Qt2::readInt(in);
    const QDateTime when(
        QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(int(msecs)));
    const QString whenText = when.toString();
    qCDebug(lcPopups).noquote() << QStringLiteral("ALARMA: %1").arg(QString::fromLatin1(msg));
    qCDebug(lcPopups).noquote() << QStringLiteral("MENSAJE: %1 - %2 - %3 - %4")
                                       .arg(whenText, QString::fromLatin1(first),
                                           QString::fromLatin1(second), QString::number(number));
    if (in.status() != QDataStream::Ok) {
        qCWarning(lcPopups) << "alarm status too short, not shown:" << payload.size() << "bytes";
        return;
    }
    iconTextLabel->setText(QStringLiteral("%1").arg(whenText));
}
