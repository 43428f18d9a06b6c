#include "runfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <unistd.h>

namespace Sim {

namespace {

// The start time of a process in clock ticks since boot (the 22nd field of its stat file), or
// an empty string when there is no such process.
QByteArray startTimeOf(const QByteArray &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray text = stat.readAll();
    // The name in brackets may hold spaces; the fields after it do not.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

QString folderPrefix()
{
    return QDir::tempPath() + QStringLiteral("/ezxphone-");
}

// Every process whose device root lies in folder.
QList<pid_t> processesIn(const QString &folder)
{
    QList<pid_t> found;
    const QByteArray root = "EZX_ROOT=" + QFile::encodeName(folder);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid || pid == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &variable : environ.readAll().split('\0')) {
            if (variable == root || variable.startsWith(root + '/')) {
                found.append(pid);
                break;
            }
        }
    }
    return found;
}

} // namespace

RunFolder::RunFolder(const QString &purpose)
    : m_dir((removeStale(), folderPrefix())
        + QStringLiteral("%1-%2-%3-XXXXXX")
              .arg(purpose)
              .arg(QCoreApplication::applicationPid())
              .arg(QString::fromLatin1(startTimeOf(QByteArray::number(::getpid())))))
{
}

int RunFolder::removeStale()
{
    static const QRegularExpression name(QStringLiteral("^ezxphone-[a-z]+-(\\d+)-(\\d+)-"));
    const QDir temp(QDir::tempPath());
    int removed = 0;
    for (const QString &entry : temp.entryList({ QStringLiteral("ezxphone-*") }, QDir::Dirs)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const QByteArray pid = match.captured(1).toLatin1();
        if (startTimeOf(pid) == match.captured(2).toLatin1())
            continue; // its owner runs
        const QString folder = temp.filePath(entry);
        // Killed before their files go, so that none writes into the folder meanwhile.
        QList<pid_t> strays = processesIn(folder);
        for (int round = 0; !strays.isEmpty() && round < 50; ++round) {
            for (const pid_t stray : std::as_const(strays))
                ::kill(stray, SIGKILL);
            ::usleep(20000);
            strays = processesIn(folder);
        }
        if (QDir(folder).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace Sim
