/*
 * Sends the stored action name to the platform server as a request.
 */
#include "amactiondata.h"

#include "platformserver.h"

using namespace Ezx;

void AM_ActionData::invoke() const
{
    PlatformServer::request("invokeAction(QString)", PlatformServer::stringArg(m_action));
}
