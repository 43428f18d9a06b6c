/*
 * Turns each remote-control call into one "mediaPlayer(QString)" request whose argument is the
 * command word; nothing comes back to tell whether it was carried out.
 */
#include "mediaplayerclient.h"

#include "platformserver.h"

#include <QString>

using namespace Ezx;

namespace {

void command(const char *name)
{
    PlatformServer::request(
        "mediaPlayer(QString)", PlatformServer::stringArg(QString::fromLatin1(name)));
}

} // namespace

void IDLE_MediaPlayer_Client::sendPauseCmd()
{
    command("pause");
}

void IDLE_MediaPlayer_Client::sendNextCmd()
{
    command("next");
}

void IDLE_MediaPlayer_Client::sendPrevCmd()
{
    command("prev");
}
