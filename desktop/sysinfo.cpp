// Processor and memory figures on the desktop.

#include "desktopstate.h"
#include "devicefile.h"
#include "devicepath.h"
#include "globals.h"
#include "meminfo.h"
#include "screenx.h"
#include "sizeformat.h"
#include "zlabel.h"

#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace {

constexpr char OperatingPointFile[] = "/sys/mpm/op";
constexpr char MemInfoFile[] = "/proc/meminfo";
constexpr qint64 MaxLine = 4096;

// The first line of the kernel's operating-point file as it stands, or "".
QString operatingPoint()
{
    // A FIFO in the file's place would never answer; it reads as no value.
    const int fd
        = Ezx::DeviceFile::openForReading(Ezx::devicePath(QLatin1String(OperatingPointFile)));
    QFile file;
    if (fd < 0
        || !file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return QString();
    }
    QTextStream in(&file);
    return in.readLine(MaxLine);
}

} // namespace

void ScreenX::SystemInfo()
{
    const bool prefixes = desk.sysInfoShowText == QLatin1String("Yes");
    const QString cpu = operatingPoint();
    const MemInfo::Figures figures = MemInfo::read(Ezx::devicePath(QLatin1String(MemInfoFile)));
    const QString memory = FormatSize(QString::number(figures.memory));
    const QString swap = FormatSize(QString::number(figures.swap));
    sysInfoLabel2->setText(prefixes ? QLatin1String("Mem: ") + memory : memory);
    sysInfoLabel3->setText(prefixes ? QLatin1String("Swap: ") + swap : swap);

    // One line always carries its own prefixes, and none before the swap. Each label is given
    // its final text only: a text that stays repaints nothing.
    if (desk.sysInfoSingleLine == QLatin1String("Yes"))
        sysInfoLabel1->setText(QLatin1String("CPU: ") + cpu + QLatin1String(" - Mem: ") + memory
            + QLatin1String(" + ") + swap);
    else
        sysInfoLabel1->setText(prefixes ? QLatin1String("CPU: ") + cpu : cpu);
}
