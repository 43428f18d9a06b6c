/*
 * Decodes a QCop bus name back to its channel: after the prefix and a 'c', letters and digits
 * stand for themselves, and any other byte is an underscore with two hex digits. A name that
 * breaks this form yields a null string, distinct from the empty but non-null string of an empty
 * channel.
 */
#include "busnames.h"

#include "wirenames.h"

#include <QByteArray>

namespace Sim {

namespace {

int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    return -1; // the encoder writes lower-case hex only
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

QString channelOfBusName(const QString &busName)
{
    const QString prefix = QLatin1String(Ezx::Wire::QCopBusNamePrefix) + QLatin1Char('c');
    if (!busName.startsWith(prefix))
        return QString();
    QByteArray utf8;
    for (qsizetype i = prefix.size(); i < busName.size(); ++i) {
        const QChar c = busName.at(i);
        if (isAsciiLetterOrDigit(c)) {
            utf8 += char(c.unicode());
            continue;
        }
        if (c != QLatin1Char('_') || i + 2 >= busName.size())
            return QString();
        const int high = hexValue(busName.at(i + 1));
        const int low = hexValue(busName.at(i + 2));
        if (high < 0 || low < 0)
            return QString();
        // For "_2f" this is 2 * 16 + 15 = 47, the byte of '/'. Bytes are gathered first and read
        // as UTF-8 at the end, since one character may span several.
        utf8 += char(high * 16 + low);
        i += 2;
    }
    // An empty channel is "ezx.QCop.c" and nothing more.
    return utf8.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(utf8);
}

} // namespace Sim
