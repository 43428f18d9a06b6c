/*
 * Sends the number as a "makeCall(QString)" request; the call's second argument is ignored.
 */
#include "voicecallsender.h"

#include "platformserver.h"

#include <QString>

using namespace Ezx;

void PHONE_VoiceCallSender::makeCall(const QByteArray &number, int)
{
    PlatformServer::request(
        "makeCall(QString)", PlatformServer::stringArg(QString::fromLatin1(number)));
}
