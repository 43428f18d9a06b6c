#include "ownedchild.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace Sim {

void endWithOwner(QProcess &process)
{
    // Between fork and exec. An owner that died before the signal was set is not seen again:
    // the child ends at once.
    process.setChildProcessModifier([owner = ::getpid()] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != owner)
            ::_exit(127);
    });
}

} // namespace Sim
