#pragma once
// The applications one can speak to: who listens on an "EZX/Platform/" channel.

#include <QString>
#include <QStringList>

namespace Ezx {

// "EZX/Platform/" + the application name.
QString platformChannelOf(const QString &appName);

// The applications' own platform channels that somebody listens on, sorted; the platform
// server's channel is not an application's.
QStringList listeningPlatformChannels();

} // namespace Ezx
