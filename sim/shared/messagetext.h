#pragma once
// One received QCop message as a line of text: "CHANNEL MESSAGE ARG...". The data is decoded
// from the types in the message's signature ("keyMsg(int,int)"), or from what the platform's
// known messages carry, and printed in the simulator's argument syntax (int:4149, str:"...",
// cstr:"...", uuid:{...}); data that does not decode that way is printed as hex:BYTES. Decoding
// never reads past the end of the data.

#include <QByteArray>
#include <QString>

namespace Sim {

// The arguments alone ("int:4149 int:1"), empty for empty data.
QString describeData(const QByteArray &message, const QByteArray &data);

QString formatMessage(const QString &channel, const QByteArray &message, const QByteArray &data);

} // namespace Sim
