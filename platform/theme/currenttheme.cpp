#include "currenttheme.h"

#include "devicepath.h"
#include "filestamp.h"
#include "zconfig.h"

namespace Ezx::Theme {

namespace {

QString readDir(const QString &settingsPath)
{
    const ZConfig settings(settingsPath, false);
    const QString dir = settings.readEntry(QLatin1String(Group), QLatin1String(Key));
    // A theme folder outside the phone is no theme: devicePath() refuses it and warns.
    if (!dir.trimmed().isEmpty() && devicePath(dir.trimmed()).isEmpty())
        return QString();
    return dir;
}

} // namespace

QString currentDir()
{
    // Every tick and paint asks: the answer is read again only when the file changed.
    thread_local QString keptPath;
    thread_local FileStamp keptStamp;
    thread_local QString kept;
    const QString path = devicePath(QLatin1String(SettingsFile));
    const FileStamp stamp = FileStamp::of(path);
    if (stamp.exists && path == keptPath && stamp == keptStamp)
        return kept;
    kept = readDir(path);
    keptPath = path;
    keptStamp = stamp.settled() ? stamp : FileStamp();
    return kept;
}

} // namespace Ezx::Theme
