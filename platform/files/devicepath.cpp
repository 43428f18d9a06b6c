#include "devicepath.h"

#include <QDir>

namespace Ezx {

QString deviceRoot()
{
    QString root = qEnvironmentVariable("EZX_ROOT");
    if (root.isEmpty())
        return QStringLiteral("/");
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString devicePath(const QString &phonePath)
{
    const QString root = deviceRoot();
    if (root == QLatin1String("/"))
        return phonePath.startsWith(QLatin1Char('/')) ? phonePath : QLatin1Char('/') + phonePath;
    QStringView rest(phonePath);
    while (rest.startsWith(QLatin1Char('/')))
        rest = rest.mid(1);
    return root + rest.toString();
}

QString phonePathOf(const QString &hostPath)
{
    const QString root = deviceRoot();
    if (root == QLatin1String("/"))
        return hostPath;
    const QString clean = QDir::cleanPath(hostPath);
    const QString cleanRoot = QDir::cleanPath(root);
    if (clean == cleanRoot)
        return QStringLiteral("/");
    if (clean.startsWith(cleanRoot + QLatin1Char('/')))
        return clean.mid(cleanRoot.size());
    return QString();
}

} // namespace Ezx
