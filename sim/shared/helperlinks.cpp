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
    // Asked before exists(), which is false for a link whose target is gone.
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

// Takes away a link to program at the phone path; the phone's own file stays.
void unlinkOurs(const QString &phonePath, const QString &program)
{
    const QFileInfo there(Ezx::devicePath(phonePath));
    if (there.isSymLink() && there.symLinkTarget() == program)
        QFile::remove(there.filePath());
}

} // namespace

bool install(const QString &programDir, bool withStandIns)
{
    bool ok = true;
    const QString themeSetup = programDir + QLatin1Char('/') + QLatin1String(ThemeSetupProgram);
    // A simulator without it: the phone keeps what it has.
    if (QFileInfo(themeSetup).isExecutable())
        ok = link(QLatin1String(ThemeSetupPath), themeSetup);
    const QString standIn = programDir + QLatin1Char('/') + QLatin1String(StandInProgram);
    // link() stands before ok, so a failed theme setup link does not keep this one from being
    // tried.
    if (withStandIns && QFileInfo(standIn).isExecutable())
        return link(QLatin1String(MessageViewerPath), standIn) && ok;
    unlinkOurs(QLatin1String(MessageViewerPath), standIn);
    return ok;
}

} // namespace Sim::HelperLinks
