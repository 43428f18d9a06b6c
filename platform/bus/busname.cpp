/*
 * Turns channel names into D-Bus names and back, and builds the match rules that select QCop
 * signals. The letter after the shared prefix tells the two name forms apart: "c" is followed by
 * the escaped channel, which can be decoded, "h" by a hash. Encoder and decoder use the same test
 * for bytes that stay literal, so a change to the escaping must be made in both.
 */
#include "busname.h"

#include "wirenames.h"

#include <QCryptographicHash>

namespace Ezx {

namespace {

constexpr int MaxBusNameLength = 255;

// "_" is not accepted, so the encoder escapes it as "_5f" and a "_" in a "c" name can only start
// an escape.
bool isAsciiLetterOrDigit(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    return -1; // the encoder writes lower-case hex only
}

} // namespace

QString qcopBusName(const QString &channel)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = channel.toUtf8();
    QString name = QLatin1String(Wire::QCopBusNamePrefix) + QLatin1Char('c');
    name.reserve(name.size() + 3 * utf8.size());
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        if (isAsciiLetterOrDigit(c)) {
            name += QLatin1Char(char(c));
        } else {
            name += QLatin1Char('_');
            name += QLatin1Char(hex[c >> 4]);
            name += QLatin1Char(hex[c & 0xf]);
        }
        // Past the limit the rest need not be encoded: the hash below covers the whole channel,
        // not the part done so far.
        if (name.size() > MaxBusNameLength)
            break;
    }
    if (name.size() > MaxBusNameLength) {
        const QByteArray sha1 = QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex();
        return QLatin1String(Wire::QCopBusNamePrefix) + QLatin1Char('h') + QLatin1String(sha1);
    }
    return name;
}

QString channelOfBusName(const QString &busName)
{
    const QString prefix = QLatin1String(Wire::QCopBusNamePrefix) + QLatin1Char('c');
    if (!busName.startsWith(prefix))
        return QString();
    QByteArray utf8;
    for (qsizetype i = prefix.size(); i < busName.size(); ++i) {
        const QChar c = busName.at(i);
        if (c.unicode() < 0x80 && isAsciiLetterOrDigit(uchar(c.unicode()))) {
            utf8 += char(c.unicode());
            continue;
        }
        // An escape needs two more characters, so a name ending in "_2" is refused.
        if (c != QLatin1Char('_') || i + 2 >= busName.size())
            return QString();
        const int high = hexValue(busName.at(i + 1));
        const int low = hexValue(busName.at(i + 2));
        if (high < 0 || low < 0)
            return QString();
        // "_2f" gives 2 * 16 + 15 = 47, which is "/".
        utf8 += char(high * 16 + low);
        i += 2;
    }
    // An empty channel is "ezx.QCop.c" and nothing more.
    return utf8.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(utf8);
}

QString qcopMatchRuleAllChannels()
{
    return QLatin1String("type='signal',path='") + QLatin1String(Wire::QCopPath)
        + QLatin1String("',interface='") + QLatin1String(Wire::QCopInterface)
        + QLatin1String("',member='") + QLatin1String(Wire::QCopMember) + QLatin1Char('\'');
}

QString qcopMatchRule(const QString &channel)
{
    // Unquoted, a comma in the channel would end the value early.
    return qcopMatchRuleAllChannels() + QLatin1String(",arg0=") + matchRuleQuote(channel);
}

QString matchRuleQuote(const QString &value)
{
    QString quoted = value;
    // "a'b" comes out as 'a'\''b'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace Ezx
