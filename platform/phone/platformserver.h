#pragma once
// Requests that a real phone's libraries send to their platform servers. Here they all go as
// bus messages on "EZX/Platform/Server", named after the call ("makeCall(QString)", ...), where
// the simulator receives and prints them. Arguments are QDataStream data, big-endian, so the
// helpers below can be concatenated: stringArg(to) + stringArg(text).

#include <QByteArray>
#include <QString>

namespace Ezx::PlatformServer {

void request(const QByteArray &msg, const QByteArray &data = {});

QByteArray stringArg(const QString &value); // Qt's QString encoding; null goes as empty
QByteArray intArg(int value); // 32 bits

} // namespace Ezx::PlatformServer
