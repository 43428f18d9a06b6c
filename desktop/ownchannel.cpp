// What arrives on the program's own channel: the player's news, a request to read the
// desktop's files again and one to go back to the state the program starts in.

#include "livereload.h"
#include "screenx.h"

void ScreenX::SBstatus(const QByteArray &msg, const QByteArray &)
{
    if (msg == "UPDATE_MUSIC") {
        musicUpdated();
    } else if (msg == "UPDATE_SCREEN") {
        playerLeft();
    } else if (msg == "reload()" && liveReload) {
        // "ezxphone reload": the files are read again at once.
        liveReload->ask(QStringLiteral("reload() asked"));
    } else if (msg == "reset()") {
        // "ezxphone record": a session starts where a fresh start of the program would.
        returnToStart();
    }
}
