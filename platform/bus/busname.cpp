/*
 * Turns channel names into the strings D-Bus needs. A bus name is built byte by byte from the
 * UTF-8 form, with a hash in place of one that grows too long; a channel's match rule is the
 * all-channels rule plus a quoted arg0.
 */
#include "busname.h"

#include "wirenames.h"

#include <QCryptographicHash>

namespace Ezx {

namespace {

constexpr int MaxBusNameLength = 255;

bool isAsciiLetterOrDigit(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

QString qcopBusName(const QString &channel)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = channel.toUtf8();
    QString name = QLatin1String(Wire::QCopBusNamePrefix) + QLatin1Char('c');
    name.reserve(name.size() + 3 * utf8.size());
    for (const char ch : utf8) {
        // Unsigned, so that a byte such as 0xC3 gives the indexes 12 and 3, not a negative one
        // where char is signed.
        const uchar c = uchar(ch);
        if (isAsciiLetterOrDigit(c)) {
            name += QLatin1Char(char(c));
        } else {
            // "_" itself is escaped too, as "_5f", so two channels never share an unhashed name.
            name += QLatin1Char('_');
            name += QLatin1Char(hex[c >> 4]);
            name += QLatin1Char(hex[c & 0xf]);
        }
        if (name.size() > MaxBusNameLength)
            break;
    }
    if (name.size() > MaxBusNameLength) {
        // Hashes the whole channel, not the cut name, so long channels with the same beginning
        // stay apart.
        const QByteArray sha1 = QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex();
        return QLatin1String(Wire::QCopBusNamePrefix) + QLatin1Char('h') + QLatin1String(sha1);
    }
    return name;
}

QString qcopMatchRuleAllChannels()
{
    return QLatin1String("type='signal',path='") + QLatin1String(Wire::QCopPath)
        + QLatin1String("',interface='") + QLatin1String(Wire::QCopInterface)
        + QLatin1String("',member='") + QLatin1String(Wire::QCopMember) + QLatin1Char('\'');
}

QString qcopMatchRule(const QString &channel)
{
    return qcopMatchRuleAllChannels() + QLatin1String(",arg0=") + matchRuleQuote(channel);
}

QString matchRuleQuote(const QString &value)
{
    QString quoted = value;
    // For example, it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace Ezx
