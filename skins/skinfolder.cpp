/*
 * Builds the paths of a skin's files from the program directory and the skin's name, and answers
 * with an empty string where the name or the path is refused. settingsFile() and file() both pass
 * the name through checkedName(), and staysInside() then judges where the file lies.
 * settingsFile() keeps that verdict by folder in a static cache; forgetLinks() bumps a counter,
 * and the next call that sees a changed counter empties the cache.
 */
#include "skinfolder.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <atomic>

Q_DECLARE_LOGGING_CATEGORY(lcSkin)

namespace Skins {

namespace {

std::atomic<int> &layoutGenerationCounter()
{
    static std::atomic<int> generation { 0 };
    return generation;
}

int layoutGeneration()
{
    return layoutGenerationCounter();
}

// Read and written only under settingsFile()'s lock, so a plain int does. It starts at -1 while
// the counter starts at 0, so the first call finds them different.
int &checkedGeneration()
{
    static int generation = -1;
    return generation;
}

} // namespace

void forgetLinks()
{
    ++layoutGenerationCounter();
}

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
    if (name.isEmpty())
        return QString();
    const QString dir = skinsDir(appDir) + name;
    // Every tick reads the file: where it leads is looked at once a layout (forgetLinks()).
    static QMutex lock;
    static QHash<QString, bool> inside;
    bool stays = true;
    {
        const QMutexLocker locker(&lock);
        if (layoutGeneration() != checkedGeneration()) {
            inside.clear();
            checkedGeneration() = layoutGeneration();
        }
        const auto it = inside.constFind(dir);
        // mid(1) cuts off the leading "/" of SettingsFile, since staysInside() refuses an absolute
        // path.
        stays = it != inside.constEnd()
            ? *it
            : *inside.insert(dir, staysInside(dir, QLatin1String(SettingsFile).mid(1)));
    }
    if (!stays) {
        qCWarning(lcSkin).noquote()
            << QStringLiteral("%1%2 leads out of the skin's folder: not read")
                   .arg(dir, QLatin1String(SettingsFile));
        return QString();
    }
    return dir + QLatin1String(SettingsFile);
}

QString file(const QString &appDir, const QString &skin, const QString &name)
{
    const QString dir = folder(appDir, skin);
    return dir.isEmpty() || !staysInside(dir, name) ? QString() : dir + name;
}

bool staysInside(const QString &dir, const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QChar(0)))
        return false;
    // Cleaning folds inner steps before the test: "a/../b" becomes "b" and passes, "a/../../b"
    // becomes "../b" and is refused, while a file named "..b" is no step up.
    const QString clean = QDir::cleanPath(name);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return false;
    // A link inside the skin may point anywhere: where the file really is decides. Every tick
    // reads the settings file, so a plain file directly in the folder costs one lstat only.
    const QString path = QDir(dir).filePath(clean);
    if (!clean.contains(QLatin1Char('/')) && !QFileInfo(path).isSymLink())
        return true;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return true; // nothing there: it reads as missing
    // The folder is resolved too, as it may itself be reached through a link. The added "/" keeps
    // "/screen/010/x" from passing as inside "/screen/01".
    const QString base = QFileInfo(dir).canonicalFilePath();
    return !base.isEmpty() && real.startsWith(base + QLatin1Char('/'));
}

QStringList entries(const QString &skinDir, QDir::Filters filters)
{
    QStringList found;
    QDirIterator it(skinDir, filters | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    // QDirIterator promises no order. The sort compares text, so "10.png" comes before "2.png".
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace Skins
