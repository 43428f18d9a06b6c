// What arrives on the program's own channel: the player's news, a request to read the
// desktop's files again, one to go back to the state the program starts in and one to start
// the program anew.

#include "livereload.h"
#include "screenx.h"

#include <QCoreApplication>

void ScreenX::SBstatus(const QByteArray &msg, const QByteArray &)
{
    if (msg == "UPDATE_MUSIC") {
        musicUpdated();
    } else if (msg == "UPDATE_SCREEN") {
        playerLeft();
    } else if (msg == "reload()" && liveReload) {
        // "ezxphone reload": the files are read again on the next turn, once for a burst.
        liveReload->askSoon(QStringLiteral("reload() asked"));
    } else if (msg == "reset()") {
        // "ezxphone record": a session starts where a fresh start of the program would.
        returnToStart();
    } else if (msg == "restart()") {
        // "ezxphone record --restart": the same process starts again (main() does it), so
        // whoever waits for it, ./run for one, goes on waiting.
        m_restartAsked = true;
        QCoreApplication::quit();
    }
}
