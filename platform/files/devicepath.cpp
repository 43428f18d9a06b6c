#include "devicepath.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace Ezx {

QString deviceRoot()
{
    // Every phone path asks for the root; the variable is decoded again only when it changed.
    thread_local QByteArray lastValue;
    thread_local QString lastRoot;
    const char *value = ::getenv("EZX_ROOT");
    if (!lastRoot.isNull() && qstrcmp(value ? value : "", lastValue.constData()) == 0)
        return lastRoot;
    lastValue = value ? QByteArray(value) : QByteArray("");
    QString root = QFile::decodeName(lastValue);
    if (root.isEmpty())
        root = QStringLiteral("/");
    else if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    lastRoot = root;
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
