#pragma once
// The phone's file system. Every absolute path of the phone (a path the program names or one
// read from a settings or registry file) is opened through devicePath(), which puts the device
// root in front: EZX_ROOT, or "/" when unset or empty, as on a real phone.

#include <QString>

namespace Ezx {

// The device root, always ending in "/" ("/" on a real phone).
QString deviceRoot();

// The host path of a phone path. A relative path is taken from the phone's root as well.
QString devicePath(const QString &phonePath);

// The phone path of a host path inside the device root, or an empty string when it lies outside.
QString phonePathOf(const QString &hostPath);

} // namespace Ezx
