#include "skinfolder.h"

#include <QDirIterator>

#include <algorithm>

namespace Skins {

QString skinsDir(const QString &appDir)
{
    return appDir + QLatin1String(SkinsDir);
}

QString folder(const QString &appDir, const QString &skin)
{
    return skinsDir(appDir) + skin + QLatin1Char('/');
}

QString settingsFile(const QString &appDir, const QString &skin)
{
    return skinsDir(appDir) + skin + QLatin1String(SettingsFile);
}

QStringList entries(const QString &skinDir, QDir::Filters filters)
{
    QStringList found;
    QDirIterator it(skinDir, filters | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace Skins
