#pragma once
// The phone's file system. Every absolute path of the phone (a path the program names or one
// read from a settings or registry file) is opened through devicePath(), which puts the device
// root in front: EZX_ROOT, or "/" when unset or empty, as on a real phone.
// The device root is a boundary: a phone path is normalised first, and one that climbs out of
// the root with ".." (or holds a NUL, which the system would cut it at) names no file at all.

#include <QString>

namespace Ezx {

// The device root, always ending in "/" ("/" on a real phone).
QString deviceRoot();

// The phone path without "." or ".." parts and repeated "/", always absolute; an empty string
// when it climbs above the phone's "/" or holds a NUL.
QString normalisedPhonePath(const QString &phonePath);

// The host path of a phone path. A relative path is taken from the phone's root as well.
// A path that leaves the phone is refused with one warning: the result is empty, which
// opens nothing, reads as missing and writes nowhere.
QString devicePath(const QString &phonePath);

// The phone path of a host path inside the device root, or an empty string when it lies outside.
QString phonePathOf(const QString &hostPath);

} // namespace Ezx
