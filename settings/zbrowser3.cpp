/*
 * Accepts a picked path only if its Ezx::devicePath() form is an existing file, then passes the
 * unmapped path to choose().
 */
#include "zbrowser3.h"

#include "devicepath.h"
#include "settingkeys.h"

#include <QFileInfo>

ZBrowser3::ZBrowser3(const QString &startFolder)
    : PhoneBrowser(startFolder, QStringLiteral("IMAGE"))
{
}

void ZBrowser3::selected()
{
    open();
}

bool ZBrowser3::takeFile(const QString &path)
{
    if (!QFileInfo(Ezx::devicePath(path)).isFile())
        return false;
    choose(Settings::AnimationImage, path);
    return true;
}
