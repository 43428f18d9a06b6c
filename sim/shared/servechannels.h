#pragma once
// The channels "ezxphone serve" listens on, so that whoever starts it knows when it is ready.

#include <QStringList>

namespace Sim {

// The id of the simulated phone application: its channel is "EZX/Application/4242".
constexpr int PhoneAppId = 4242;

// Every channel serve listens on, in the order it takes them; the phone application's is last.
QStringList serveChannels();

} // namespace Sim
