/*
 * Finds an application's Name in the registry dump, in the group named by its UUID. registryName()
 * answers "unknown" when the lookup gives nothing, while launchedName() passes the empty text on
 * so that its caller can leave the name out.
 */
#include "registryname.h"

#include "configfiles.h"

#include "devicepath.h"
#include "qt2codec.h"
#include "wirenames.h"
#include "zconfig.h"

#include <QDataStream>

namespace Sim {

namespace {

QString nameInRegistry(const QUuid &id)
{
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const QString group = id.toString(QUuid::WithoutBraces);
    const QString name = dump.readEntry(group, QStringLiteral("Name"));
    // QUuid writes lower-case hex digits; a group spelled in capitals is found by the second try.
    return name.isEmpty() ? dump.readEntry(group.toUpper(), QStringLiteral("Name")) : name;
}

} // namespace

QString registryName(const QUuid &id)
{
    const QString name = nameInRegistry(id);
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QString launchedName(const QString &channel, const QByteArray &message, const QByteArray &data)
{
    // A UUID is 16 bytes on the wire.
    if (channel != QLatin1String(Ezx::Wire::LauncherChannel) || message != "launchApp"
        || data.size() != 16)
        return QString();
    // The size was checked above, so the read cannot run out of bytes.
    QDataStream in(data);
    return nameInRegistry(Qt2::readUuid(in));
}

} // namespace Sim
