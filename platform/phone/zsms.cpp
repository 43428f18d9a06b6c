/*
 * Turns a prepared message into one platform request that carries the recipient first and the text
 * second, both as string arguments.
 */
#include "zsms.h"

#include "platformserver.h"

using namespace Ezx;

ZSMS::ZSMS(QObject *parent, const char *name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void ZSMS::composeMsg(const ZSMS_OutgoingMsg &msg)
{
    PlatformServer::request("composeMsg(QString,QString)",
        PlatformServer::stringArg(msg.to()) + PlatformServer::stringArg(msg.text()));
}
