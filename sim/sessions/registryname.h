#pragma once
// The name the phone's application registry gives an application: what "ezxphone serve" says
// of a launch and what a replay shows beside a launch's UUID.

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace Sim {

// The registry Name of an application in the phone's /tmp/AMmenu, or "unknown".
QString registryName(const QUuid &id);

// For a "/AM/Launcher" launchApp message, its application's registry Name; otherwise, and
// when the registry does not know it, "".
QString launchedName(const QString &channel, const QByteArray &message, const QByteArray &data);

} // namespace Sim
