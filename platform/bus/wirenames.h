#pragma once
// Names that cross process boundaries: the bus's D-Bus names and the platform's channels.

namespace Ezx::Wire {

// D-Bus carriage of the QCop bus.
inline constexpr char QCopPath[] = "/ezx/QCop";
inline constexpr char QCopInterface[] = "ezx.QCop";
inline constexpr char QCopMember[] = "Message";
inline constexpr char QCopBusNamePrefix[] = "ezx.QCop.";

// Channels of the platform.
inline constexpr char HardKeyChannel[] = "/hardkey/bc";
inline constexpr char NotificationChannel[] = "UNS/Server";
inline constexpr char SystemChannel[] = "EZX/System";
inline constexpr char LauncherChannel[] = "/AM/Launcher";
inline constexpr char PlatformServerChannel[] = "EZX/Platform/Server";
inline constexpr char ApplicationChannelPrefix[] = "EZX/Application/";
inline constexpr char PlatformChannelPrefix[] = "EZX/Platform/";

} // namespace Ezx::Wire
