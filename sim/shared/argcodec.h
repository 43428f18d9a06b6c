#pragma once
// Typed command-line arguments of the simulator and the message data they stand for. An
// argument is TYPE:VALUE: "int:N" (32 bits, decimal or 0x hex), "str:TEXT" (QString),
// "cstr:TEXT" (Qt 2 QCString), "uuid:{...}" (16 bytes) or "hex:BYTES" (raw bytes). Data is
// written big-endian, as the phone's peers read it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Sim {

// A 32-bit integer in decimal (with an optional "-") or in hex after "0x"; nothing else.
std::optional<qint32> parseInt(const QString &text);

// Why a channel name cannot be spoken on: empty, or longer than the platform's channels
// (Ezx::Wire::MaxChannelLength); nothing when it can.
std::optional<QString> channelProblem(const QString &channel);
// The same for the channels of application NAME ("EZX/Application/" and "EZX/Platform/").
std::optional<QString> appNameProblem(const QString &name);

// The data of all arguments, one after the other. On a bad argument: nullopt, and *error says
// which one and why.
std::optional<QByteArray> encodeArgs(const QStringList &args, QString *error);

} // namespace Sim
