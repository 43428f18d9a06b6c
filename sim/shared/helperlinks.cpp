#include "helperlinks.h"

#include "devicefile.h"
#include "devicepath.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHelpers, "ezx.sim.helpers", QtInfoMsg)

namespace Sim::HelperLinks {

namespace {

bool link(const QString &phonePath, const QString &program)
{
    const QString target = Ezx::DeviceFile::writeTarget(
        Ezx::devicePath(phonePath), Ezx::DeviceFile::Folders::Create);
    if (target.isEmpty())
        return false;
    const QFileInfo there(target);
    if (there.isSymLink()) {
        if (there.symLinkTarget() == program)
            return true;
        QFile::remove(target);
    } else if (there.exists()) {
        return true; // the phone's own program
    }
    if (!QFile::link(program, target)) {
        qCWarning(lcHelpers) << "cannot link" << target << "to" << program;
        return false;
    }
    return true;
}

} // namespace

bool install(const QString &programDir)
{
    const QString program = programDir + QLatin1Char('/') + QLatin1String(ThemeSetupProgram);
    if (!QFileInfo(program).isExecutable())
        return true; // a simulator without it: the phone keeps what it has
    return link(QLatin1String(ThemeSetupPath), program);
}

} // namespace Sim::HelperLinks
