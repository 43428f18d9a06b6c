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
// The phone's window server (the simulator's ezxscreen): pictures of the composed screen
// (grabScreen(QString) as an application's), keys typed on its keypad, raising a program.
inline constexpr char WindowServerChannel[] = "EZX/WindowServer";
// The longest channel name the platform's tools accept.
inline constexpr int MaxChannelLength = 255;

// A picture of the screen, asked for with grabScreen(QString) on an application's platform
// channel, travels back as screen(QByteArray) (the PNG's bytes) on the channel named in the
// request, which must start with this prefix: the application writes no file for it.
inline constexpr char ScreenReplyChannelPrefix[] = "EZX/Screen/";
inline constexpr char GrabScreenMessage[] = "grabScreen(QString)";
inline constexpr char ScreenMessage[] = "screen(QByteArray)";

// The idle screen's own channel.
inline constexpr char SorbenixChannel[] = "EZX/Application/Sorbenix";

// Applications the idle screen speaks to or hears from: the Rockbox player's two windows and
// its control channel, the platform's media players, the address book.
inline constexpr char RockboxPortraitChannel[] = "EZX/Application/rockboxui.portrait";
inline constexpr char RockboxLandscapeChannel[] = "EZX/Application/rockboxui.landscape";
inline constexpr char RockboxControlChannel[] = "EZX/Application/SDL";
inline constexpr char MediaPlayerChannel[] = "EZX/Application/mediaplayer";
inline constexpr char ZPlayerChannel[] = "EZX/Application/zPlayer";
inline constexpr char AddressBookChannel[] = "EZX/Application/addrbk";

} // namespace Ezx::Wire
