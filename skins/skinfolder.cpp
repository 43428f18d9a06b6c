/*
 * Turns a skin name into paths below the program directory and lists what a skin folder holds.
 * folder() and settingsFile() pass the name through checkedName() first, and file() builds on
 * folder(), so a name that isName() refuses gives an empty path instead of one elsewhere on the
 * disk. The only state kept between calls is the set of names already warned about.
 */
#include "skinfolder.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcSkin)

namespace Skins {

QString skinsDir(const QString &appDir)
{
    return appDir + QLatin1String(SkinsDir);
}

bool isName(const QString &skin)
{
    return !skin.isEmpty() && skin != QLatin1String(".") && skin != QLatin1String("..")
        && !skin.contains(QLatin1Char('/')) && !skin.contains(QChar(0));
}

QString checkedName(const QString &skin)
{
    if (isName(skin))
        return skin;
    // Every layout and every tick resolves the name again; one warning a name is enough.
    static QMutex lock;
    static QSet<QString> warned;
    // Held over both the look-up and the insert, so two threads with the same bad name cannot both
    // warn.
    const QMutexLocker locker(&lock);
    if (!warned.contains(skin)) {
        warned.insert(skin);
        qCWarning(lcSkin).noquote()
            << QStringLiteral("'%1' is not a skin name (one folder name of %2): no skin is shown")
                   .arg(skin, QLatin1String(SkinsDir));
    }
    return QString();
}

QString folder(const QString &appDir, const QString &skin)
{
    const QString name = checkedName(skin);
    return name.isEmpty() ? QString() : skinsDir(appDir) + name + QLatin1Char('/');
}

QString settingsFile(const QString &appDir, const QString &skin)
{
    const QString name = checkedName(skin);
    // SettingsFile brings its own leading "/": "/app" and "01" give "/app/screen/01/settings.cfg".
    return name.isEmpty() ? QString() : skinsDir(appDir) + name + QLatin1String(SettingsFile);
}

QString file(const QString &appDir, const QString &skin, const QString &name)
{
    const QString dir = folder(appDir, skin);
    return dir.isEmpty() ? QString() : dir + name;
}

QStringList entries(const QString &skinDir, QDir::Filters filters)
{
    QStringList found;
    QDirIterator it(skinDir, filters | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    // QDirIterator promises no order, so the paths are sorted here.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace Skins
