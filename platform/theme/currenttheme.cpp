#include "currenttheme.h"

#include "devicepath.h"
#include "zconfig.h"

namespace Ezx::Theme {

QString currentDir()
{
    const ZConfig settings(devicePath(QLatin1String(SettingsFile)), false);
    return settings.readEntry(QLatin1String(Group), QLatin1String(Key));
}

} // namespace Ezx::Theme
