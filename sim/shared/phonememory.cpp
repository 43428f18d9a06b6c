#include "phonememory.h"

#include "devicefile.h"
#include "devicepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Sim {

namespace {

constexpr qint64 TotalKb = 49152;
constexpr qint64 BuffersKb = 2048;

QByteArray line(const char *name, qint64 kb)
{
    // "Name:" then the number right-aligned, as the kernel writes it.
    return QByteArray(name).leftJustified(16, ' ') + QByteArray::number(kb).rightJustified(8, ' ')
        + " kB\n";
}

} // namespace

QByteArray phoneMemInfo(qint64 freeKb, qint64 swapKb)
{
    const qint64 buffers = qMin(BuffersKb, freeKb);
    const qint64 memFree = freeKb - buffers;
    // The idle screen takes its figures by line: free on the 2nd, buffers on the 4th and the
    // swap on the 13th.
    return line("MemTotal:", qMax(TotalKb, freeKb)) + line("MemFree:", memFree)
        + line("MemAvailable:", freeKb) + line("Buffers:", buffers) + line("Cached:", 7168)
        + line("SwapCached:", 0) + line("Active:", 18432) + line("Inactive:", 9216)
        + line("HighTotal:", 0) + line("HighFree:", 0) + line("LowTotal:", qMax(TotalKb, freeKb))
        + line("LowFree:", memFree) + line("SwapTotal:", swapKb) + line("SwapFree:", swapKb);
}

bool writePhoneMemInfo(qint64 freeKb, qint64 swapKb, QString *error)
{
    const QString proc = Ezx::devicePath(QStringLiteral("/proc"));
    if (proc.isEmpty()) {
        *error = QStringLiteral("the phone has no /proc");
        return false;
    }
    // Only the link goes, never what it points at.
    if (QFileInfo(proc).isSymLink() && !QFile::remove(proc)) {
        *error = QStringLiteral("cannot replace the link %1").arg(proc);
        return false;
    }
    if (!QDir().mkpath(proc)) {
        *error = QStringLiteral("cannot create %1").arg(proc);
        return false;
    }
    return Ezx::DeviceFile::replace(
        Ezx::devicePath(QLatin1String(MemInfoFile)), phoneMemInfo(freeKb, swapKb), false, error);
}

} // namespace Sim
