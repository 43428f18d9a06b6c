#pragma once
// Which phone a verb talks to. "./run" records the phone it starts (its bus address, device
// root and process ids) in one per-user file; a verb run without a session bus or without
// EZX_ROOT takes what it lacks from there, so a second terminal drives the phone that ./run
// shows. The device root is never the host's "/": without EZX_ROOT and without a running phone,
// it is the per-user phone that ./run seeds, when there is one.

#include <QString>

namespace Sim {

// $XDG_RUNTIME_DIR/sorbenix/phone.cfg, or ~/.cache/sorbenix/phone.cfg ($XDG_CACHE_HOME) where
// there is no runtime folder.
QString phoneRecordPath();
// $XDG_DATA_HOME/sorbenix/phone (default ~/.local/share/sorbenix/phone).
QString defaultPhoneRoot();

// Why dir cannot be a phone's device root, or "" when it can: it must be an absolute folder of
// this user, and never the host's own "/" (however it is named: a link, "..").
QString phoneFolderProblem(const QString &dir);

// Sets EZX_ROOT and DBUS_SESSION_BUS_ADDRESS for this process from the recorded phone where
// they are missing, and says so on standard error. False, with the reason printed, when the
// verb needs the phone's files and no device root can be found.
bool findPhone(const QString &verb, bool needsFiles);

} // namespace Sim
