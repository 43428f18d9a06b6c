#include "meminfo.h"

#include "devicefile.h"

#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <unistd.h>

namespace MemInfo {

namespace {
// A kernel line is short; a longer one is garbage, and only its end would be used anyway.
constexpr qint64 MaxLine = 4096;
constexpr qint64 FastRead = 8192;

// The figures of text whose first 13 lines are ASCII, without carriage returns and shorter
// than MaxLine, as the text stream would give them; false for any other text.
bool plainLines(const char *text, qint64 size, Figures &figures)
{
    QLatin1StringView lines[13];
    qint64 at = 0;
    for (QLatin1StringView &line : lines) {
        if (at >= size)
            break;
        qint64 end = at;
        while (end < size && text[end] != '\n') {
            const auto c = static_cast<unsigned char>(text[end]);
            if (c >= 0x80 || c == '\r' || c == 0)
                return false;
            ++end;
        }
        if (end - at >= MaxLine)
            return false;
        line = QLatin1StringView(text + at, end - at);
        at = end + 1;
    }
    figures.memory = qint64(lineValue(lines[1])) + lineValue(lines[3]);
    figures.swap = lineValue(lines[12]);
    return true;
}
} // namespace

int lineValue(const QString &line)
{
    QString text = line.right(10);
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        text.remove(space, 3);
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    return text.toInt(nullptr, 10);
}

Figures read(const QString &hostPath)
{
    Figures figures;
    // A FIFO in the file's place would never answer; it reads as no value.
    const int fd = Ezx::DeviceFile::openForReading(hostPath);
    if (fd < 0)
        return figures;
    // The kernel's file is short plain text, read on every tick: its lines are cut from one
    // read. Anything else (long lines, other bytes, carriage returns) goes through the text
    // stream, which reads it as the file's text.
    char buffer[FastRead];
    qint64 got = 0;
    while (got < qint64(sizeof buffer)) {
        const ssize_t n = ::read(fd, buffer + got, sizeof buffer - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    if (got < qint64(sizeof buffer) && plainLines(buffer, got, figures)) {
        ::close(fd);
        return figures;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return figures;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return figures;
    }
    QTextStream in(&file);
    QString lines[13];
    // Kernel files report a size of 0, so the stream's end is only known by reading.
    for (QString &line : lines) {
        line = in.readLine(MaxLine);
        if (line.isNull())
            break;
    }
    figures.memory = qint64(lineValue(lines[1])) + lineValue(lines[3]);
    figures.swap = lineValue(lines[12]);
    return figures;
}

} // namespace MemInfo
