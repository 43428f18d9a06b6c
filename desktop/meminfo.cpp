#include "meminfo.h"

#include "devicefile.h"

#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace MemInfo {

namespace {
// A kernel line is short; a longer one is garbage, and only its end would be used anyway.
constexpr qint64 MaxLine = 4096;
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
    QFile file;
    if (fd < 0
        || !file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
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
