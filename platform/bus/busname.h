#pragma once
// How a QCop channel shows on D-Bus: the bus name a listening process holds (so other
// processes can ask whether anyone listens) and the match rule that brings the channel's
// messages to it.

#include <QString>

namespace Ezx {

// "ezx.QCop.c" + the channel's UTF-8 bytes with every byte that is not an ASCII letter or digit
// written as "_" and two lower-case hex digits. A name that would be longer than D-Bus allows
// (255) becomes "ezx.QCop.h" + the SHA-1 of the channel in lower-case hex.
QString qcopBusName(const QString &channel);

// The way back: the channel of an "ezx.QCop.c..." name, or a null string for any other name
// (hashed "ezx.QCop.h..." names included: their channel cannot be recovered).
QString channelOfBusName(const QString &busName);

// The signal match rule for the channel's messages (arg0 is the channel).
QString qcopMatchRule(const QString &channel);

// The match rule for every QCop message, whatever the channel.
QString qcopMatchRuleAllChannels();

// A value quoted for a match rule: inside quotes every character is literal, and a "'" is
// written by leaving the quotes: '\''.
QString matchRuleQuote(const QString &value);

} // namespace Ezx
