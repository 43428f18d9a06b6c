#include "currenttheme.h"

#include "devicepath.h"
#include "zconfig.h"

namespace Ezx::Theme {

QString currentDir()
{
    const ZConfig settings(devicePath(QLatin1String(SettingsFile)), false);
    const QString dir = settings.readEntry(QLatin1String(Group), QLatin1String(Key));
    // A theme folder outside the phone is no theme: devicePath() refuses it and warns.
    if (!dir.trimmed().isEmpty() && devicePath(dir.trimmed()).isEmpty())
        return QString();
    return dir;
}

} // namespace Ezx::Theme
