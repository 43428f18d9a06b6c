#include "phonefinder.h"

#include "console.h"

#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Why the record at path cannot be trusted, or "" when it can: it must be a regular file of
// this user that nobody else may write, in a folder of this user that only they can enter
// (so nobody can swap the file after this look).
QString untrusted(const QString &path)
{
    struct stat file
    {
    };
    struct stat folder
    {
    };
    const uid_t me = ::geteuid();
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return QStringLiteral("it is not a regular file");
    if (file.st_uid != me)
        return QStringLiteral("it belongs to another user (uid %1)").arg(file.st_uid);
    if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("others may write it (mode %1)")
            .arg(file.st_mode & 07777, 3, 8, QLatin1Char('0'));
    const QString dir = QFileInfo(path).absolutePath();
    if (::lstat(QFile::encodeName(dir).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode)
        || folder.st_uid != me || (folder.st_mode & 07777) != 0700)
        return QStringLiteral("its folder %1 is not this user's with mode 700").arg(dir);
    return QString();
}

// The recorded phone, when the record can be trusted and its simulator runs.
std::optional<Record> runningPhone()
{
    const QString path = phoneRecordPath();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return std::nullopt;
    const auto ignored = [&path](const QString &why) {
        printError(QString(), QStringLiteral("ignoring the phone record %1: %2").arg(path, why));
        return std::nullopt;
    };
    if (const QString why = untrusted(path); !why.isEmpty())
        return ignored(why);
    const ZConfig file(path, false);
    const QString group = QLatin1String(RecordGroup);
    Record record { file.readEntry(group, QStringLiteral("Bus")),
        file.readEntry(group, QStringLiteral("Root")),
        file.readEntry(group, QStringLiteral("ServePid")).toLongLong() };
    if (record.root.isEmpty() || !servesStill(record.pid))
        return std::nullopt;
    // A phone's root is a folder of its own, never the host's "/".
    if (const QString why = phoneFolderProblem(record.root); !why.isEmpty())
        return ignored(QStringLiteral("its device root: %1").arg(why));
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

QString phoneFolderProblem(const QString &dir)
{
    if (dir.isEmpty() || QDir::isRelativePath(dir))
        return QStringLiteral("'%1' is not an absolute folder").arg(dir);
    const QFileInfo info(dir);
    if (!info.isDir())
        return QStringLiteral("there is no folder %1").arg(dir);
    if (info.canonicalFilePath() == QLatin1String("/"))
        return QStringLiteral("%1 is the host's own root, not a phone's folder").arg(dir);
    struct stat folder
    {
    };
    if (::stat(QFile::encodeName(dir).constData(), &folder) != 0 || folder.st_uid != ::geteuid())
        return QStringLiteral("%1 is not a folder of this user").arg(dir);
    return QString();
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
