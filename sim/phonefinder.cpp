#include "phonefinder.h"

#include "console.h"

#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <signal.h>

namespace Sim {

namespace {

constexpr char RecordGroup[] = "PHONE";
constexpr char RootVar[] = "EZX_ROOT";
constexpr char BusVar[] = "DBUS_SESSION_BUS_ADDRESS";

struct Record
{
    QString bus;
    QString root;
    qint64 pid = 0; // the simulator serving that phone
};

QString homeBased(const char *variable, const QString &underHome)
{
    const QString set = qEnvironmentVariable(variable);
    return set.isEmpty() ? QDir::homePath() + underHome : set;
}

// A pid that runs the simulator still: a dead one, or one taken over by another program after
// a crash of ./run, leaves a stale record behind.
bool servesStill(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return true; // no /proc: the pid is all we know
    return comm.readAll().trimmed() == "ezxphone";
}

// The recorded phone, when its simulator runs.
std::optional<Record> runningPhone()
{
    const QString path = phoneRecordPath();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const ZConfig file(path, false);
    const QString group = QLatin1String(RecordGroup);
    Record record { file.readEntry(group, QStringLiteral("Bus")),
        file.readEntry(group, QStringLiteral("Root")),
        file.readEntry(group, QStringLiteral("ServePid")).toLongLong() };
    if (record.root.isEmpty() || !servesStill(record.pid))
        return std::nullopt;
    return record;
}

bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

} // namespace

QString phoneRecordPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString dir = !runtime.isEmpty() && QFileInfo(runtime).isDir()
        ? runtime
        : homeBased("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    return dir + QStringLiteral("/sorbenix/phone.cfg");
}

QString defaultPhoneRoot()
{
    return homeBased("XDG_DATA_HOME", QStringLiteral("/.local/share"))
        + QStringLiteral("/sorbenix/phone");
}

bool findPhone(const QString &verb, bool needsFiles)
{
    const bool hasRoot = !qEnvironmentVariableIsEmpty(RootVar);
    const bool hasBus = !qEnvironmentVariableIsEmpty(BusVar);
    if (hasRoot && hasBus)
        return true;

    const std::optional<Record> phone = runningPhone();
    // Without EZX_ROOT the running phone is the one: its files and its bus. With EZX_ROOT only
    // a phone on that same root lends its bus.
    if (phone && (!hasRoot || sameFolder(qEnvironmentVariable(RootVar), phone->root))) {
        QStringList taken;
        if (!hasRoot) {
            qputenv(RootVar, QFile::encodeName(phone->root));
            taken << QStringLiteral("device root %1").arg(phone->root);
        }
        if (!phone->bus.isEmpty() && qEnvironmentVariable(BusVar) != phone->bus) {
            qputenv(BusVar, phone->bus.toUtf8());
            taken << QStringLiteral("bus %1").arg(phone->bus);
        }
        if (!taken.isEmpty())
            printError(QString(),
                QStringLiteral("talking to the phone of ./run (simulator pid %1): %2")
                    .arg(phone->pid)
                    .arg(taken.join(QLatin1String(", "))));
        return true;
    }
    if (hasRoot)
        return true;

    const QString seeded = defaultPhoneRoot();
    if (QFileInfo(seeded).isDir()) {
        qputenv(RootVar, QFile::encodeName(seeded));
        printError(QString(),
            QStringLiteral("EZX_ROOT is not set and no ./run phone is running; using the phone "
                           "in %1")
                .arg(seeded));
        return true;
    }
    if (!needsFiles)
        return true;
    failure(verb,
        QStringLiteral("no phone: EZX_ROOT is not set, no ./run phone is running (%1) and there "
                       "is no phone in %2; start one with ./run")
            .arg(phoneRecordPath(), seeded));
    return false;
}

} // namespace Sim
