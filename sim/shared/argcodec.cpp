/*
 * Turns command-line words into message data and checks the numbers and names used with it.
 * encodeArgs() passes the arguments in order to encodeArg(), which appends each to one shared
 * stream in the format its type asks for; the first bad one ends the run with an error text.
 * Integers go through parseInt(), which can also be used alone. The two name checks work the other
 * way round: a returned text is the problem, and no value means the name fits.
 */
#include "argcodec.h"

#include "qt2codec.h"
#include "wirenames.h"

#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>
#include <QUuid>

#include <limits>

namespace Sim {

namespace {

// An empty text passes. parseInt() therefore tests for digits itself, while "hex:" is accepted and
// adds no bytes.
bool isHexDigits(QStringView text)
{
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

bool isUuidText(const QString &text)
{
    // QUuid::fromString() gives a null UUID for bad text instead of an error, so the form is
    // checked before it is called.
    static const QRegularExpression form(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return form.match(text).hasMatch();
}

// Writes one argument; false with *error set when it is not one of ours.
bool encodeArg(QDataStream &out, const QString &arg, QString *error)
{
    // Only the first colon separates, so "str:a:b" is the text "a:b". Without a colon the type
    // stays empty and the argument ends in the last error below.
    const qsizetype colon = arg.indexOf(QLatin1Char(':'));
    const QString type = colon < 0 ? QString() : arg.left(colon);
    const QString value = colon < 0 ? QString() : arg.mid(colon + 1);
    if (type == QLatin1String("int")) {
        const std::optional<qint32> number = parseInt(value);
        if (!number) {
            *error = QStringLiteral("'%1': not a 32-bit integer").arg(arg);
            return false;
        }
        out << *number;
    } else if (type == QLatin1String("str")) {
        // "str:" is the empty string, not the null one.
        if (value.isEmpty())
            out << quint32(0);
        else
            out << value;
    } else if (type == QLatin1String("cstr")) {
        const QByteArray bytes = value.toUtf8();
        // A null array is replaced by an empty one, so that "cstr:" is written as an empty string
        // and not as a null one.
        Qt2::writeCString(out, bytes.isNull() ? QByteArray("") : bytes);
    } else if (type == QLatin1String("uuid")) {
        if (!isUuidText(value)) {
            *error = QStringLiteral("'%1': not a UUID like {6aff7618-c940-48d9-ad3b-3106d9a884c2}")
                         .arg(arg);
            return false;
        }
        Qt2::writeUuid(out, QUuid::fromString(value));
    } else if (type == QLatin1String("hex")) {
        // fromHex() skips characters that are not hex digits, so a typing error would silently
        // shorten the data without this check.
        if (value.size() % 2 != 0 || !isHexDigits(value)) {
            *error = QStringLiteral("'%1': not an even number of hex digits").arg(arg);
            return false;
        }
        const QByteArray bytes = QByteArray::fromHex(value.toLatin1());
        // Raw bytes get no length in front: "hex:0a0b" adds exactly two bytes.
        out.writeRawData(bytes.constData(), int(bytes.size()));
    } else {
        *error = QStringLiteral("'%1': use int:N, str:TEXT, cstr:TEXT, uuid:{...} or hex:BYTES")
                     .arg(arg);
        return false;
    }
    return true;
}

} // namespace

std::optional<qint32> parseInt(const QString &text)
{
    bool ok = false;
    qint64 value = 0;
    if (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))) {
        const QString digits = text.mid(2);
        // The digits are checked first because toLongLong() would also take a sign, as in "0x-1".
        // If the check fails, ok stays false and the result is no value.
        if (!digits.isEmpty() && isHexDigits(digits))
            value = digits.toLongLong(&ok, 16);
        // 0x80000000 to 0xffffffff are the negative numbers written as bits.
        if (ok && value > 0xffffffffLL)
            ok = false;
        // 0xffffffff is 4294967295, and less 4294967296 that is -1; 0x80000000 becomes -2147483648
        // in the same way.
        if (ok && value > 0x7fffffffLL)
            value -= 0x100000000LL;
    } else {
        // Refuses forms that toLongLong() would accept, such as "+5" or a leading space.
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+$"));
        if (decimal.match(text).hasMatch())
            value = text.toLongLong(&ok, 10);
        if (ok
            && (value < std::numeric_limits<qint32>::min()
                || value > std::numeric_limits<qint32>::max()))
            ok = false;
    }
    if (!ok)
        return std::nullopt;
    return qint32(value);
}

std::optional<QString> channelProblem(const QString &channel)
{
    if (channel.isEmpty())
        return QStringLiteral("the CHANNEL is empty");
    if (channel.size() > Ezx::Wire::MaxChannelLength)
        return QStringLiteral("a channel has at most %1 characters, not %2")
            .arg(Ezx::Wire::MaxChannelLength)
            .arg(channel.size());
    return std::nullopt;
}

std::optional<QString> appNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("the application NAME is empty");
    // The longer of its two channels.
    const qsizetype room = Ezx::Wire::MaxChannelLength
        - qMax(qstrlen(Ezx::Wire::ApplicationChannelPrefix),
            qstrlen(Ezx::Wire::PlatformChannelPrefix));
    // The longer prefix, "EZX/Application/", takes 16 characters, so a name that fits behind it
    // fits behind the other too.
    if (name.size() > room)
        return QStringLiteral("an application NAME has at most %1 characters, not %2")
            .arg(room)
            .arg(name.size());
    return std::nullopt;
}

std::optional<QByteArray> encodeArgs(const QStringList &args, QString *error)
{
    QByteArray data;
    // The stream keeps its default byte order, which is big-endian.
    QDataStream out(&data, QIODevice::WriteOnly);
    for (const QString &arg : args) {
        // What was already written is dropped with the bad argument, so a caller gets all the data
        // or none. An empty list gives empty data, which is a valid result.
        if (!encodeArg(out, arg, error))
            return std::nullopt;
    }
    return data;
}

} // namespace Sim
