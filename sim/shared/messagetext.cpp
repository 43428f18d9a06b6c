#include "messagetext.h"

#include "printable.h"
#include "qt2codec.h"

#include <QBuffer>
#include <QDataStream>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace Sim {

namespace {

// Messages of the platform that carry data without naming its types.
std::optional<QStringList> knownTypes(const QByteArray &message)
{
    if (message == "launchApp")
        return QStringList { QStringLiteral("QUuid") };
    return std::nullopt;
}

// The parameter types named in a signature, or nullopt when it names none.
std::optional<QStringList> signatureTypes(const QByteArray &message)
{
    const qsizetype open = message.indexOf('(');
    if (open < 0 || !message.endsWith(')'))
        return knownTypes(message);
    const QString inner = QString::fromUtf8(message.mid(open + 1, message.size() - open - 2));
    QStringList types;
    if (inner.trimmed().isEmpty())
        return types;
    for (const QString &type : inner.split(QLatin1Char(',')))
        types << type.trimmed();
    return types;
}

// Control characters written as \xNN, so that no name or text can start a line of its own.
QString escaped(const QString &text, bool inQuotes)
{
    if (!inQuotes)
        return Ezx::printable(text);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return Ezx::printable(out);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + escaped(text, true) + QLatin1Char('"');
}

QString hexOf(const QByteArray &bytes)
{
    return QLatin1String("hex:") + QString::fromLatin1(bytes.toHex());
}

// Reads one value of a type we know; nullopt for a type we do not (the rest is then hex).
std::optional<QString> readValue(QDataStream &in, const QString &type)
{
    if (type == QLatin1String("int"))
        return QStringLiteral("int:%1").arg(Qt2::readInt(in));
    if (type == QLatin1String("QString") || type == QLatin1String("const QString&"))
        return QLatin1String("str:") + quoted(Qt2::readString(in));
    if (type == QLatin1String("QCString") || type == QLatin1String("const QCString&"))
        return QLatin1String("cstr:") + quoted(QString::fromUtf8(Qt2::readCString(in)));
    if (type == QLatin1String("QUuid"))
        return QLatin1String("uuid:") + Qt2::readUuid(in).toString();
    return std::nullopt;
}

} // namespace

QString describeData(const QByteArray &message, const QByteArray &data)
{
    const std::optional<QStringList> types = signatureTypes(message);
    if (!types)
        return data.isEmpty() ? QString() : hexOf(data);

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    QStringList parts;
    for (const QString &type : *types) {
        const std::optional<QString> value = readValue(in, type);
        if (!value)
            break; // "..." and types we cannot read: the rest follows as hex
        parts << *value;
    }
    // Data shorter than the signature says, or a value that is not what it claims: none of the
    // decoded values can be trusted.
    if (in.status() != QDataStream::Ok)
        return data.isEmpty() ? QString() : hexOf(data);
    if (!buffer.atEnd())
        parts << hexOf(data.mid(buffer.pos()));
    return parts.join(QLatin1Char(' '));
}

QString formatMessage(const QString &channel, const QByteArray &message, const QByteArray &data)
{
    QString line
        = escaped(channel, false) + QLatin1Char(' ') + escaped(QString::fromUtf8(message), false);
    const QString args = describeData(message, data);
    if (!args.isEmpty())
        line += QLatin1Char(' ') + args;
    return line;
}

} // namespace Sim
