#pragma once
// The notification server's messages on "UNS/Server" that the desktop and the missed-events
// popup follow, and the withdrawals the idle screen sends itself. Item type 0 is a missed call,
// 3 an unread message; the data starts with the type and a second int (both 32-bit,
// big-endian), and "addItem(int,...)" carries further fields that nobody here reads.

#include <QByteArray>

#include <optional>

namespace MissedNotice {

inline constexpr char AddItem[] = "addItem(int,...)";
inline constexpr char RemoveItem[] = "removeItem(int,int)";
inline constexpr int CallType = 0;
inline constexpr int MessageType = 3;

enum class Kind { Call, Message };

struct Change
{
    Kind kind;
    bool pending; // announced (true) or withdrawn (false)
};

// What a message on the channel changes; nothing for other messages, other item types, and data
// too short to hold the two ints.
std::optional<Change> change(const QByteArray &msg, const QByteArray &data);

// Withdraws a kind on "UNS/Server": "removeItem(int,int)" with (0, 0) or (3, 3).
void withdraw(Kind kind);

} // namespace MissedNotice
