/*
 * Rewrites control and direction-changing characters as visible escapes, and can put itself in
 * front of the process's message handler so that log lines are rewritten before the earlier
 * handler sees them.
 */
#include "printable.h"

#include <QtGlobal>

#include <cstdio>

namespace Ezx {

namespace {

bool isControl(char16_t c, Lines lines)
{
    if (c == u'\n')
        return lines == Lines::Escape;
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e)
        || (c >= 0x2066 && c <= 0x2069);
}

QtMessageHandler previousHandler = nullptr;

void printableHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString safe = printable(message, Lines::Keep);
    // Still null while qInstallMessageHandler() has not returned; the line then goes to stderr
    // from here.
    if (previousHandler) {
        previousHandler(type, context, safe);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, safe).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

} // namespace

QString printable(const QString &text, Lines lines)
{
    qsizetype i = 0;
    while (i < text.size() && !isControl(text.at(i).unicode(), lines))
        ++i;
    if (i == text.size())
        return text;
    QString out = text.left(i);
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isControl(c, lines))
            out += QChar(c);
        else if (c <= 0xff)
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return out;
}

void installPrintableMessages()
{
    // A second installation would make the handler its own predecessor and recurse without end.
    if (previousHandler)
        return;
    previousHandler = qInstallMessageHandler(printableHandler);
}

} // namespace Ezx
