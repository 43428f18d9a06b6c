/*
 * Starts applications and registry actions by sending a message to the launcher channel or
 * invoking an action, and passes command lines to the shell. A shortcut is first looked up in the
 * registry dump; unless it is an action entry, it takes the same way as an application identifier.
 */
#include "launch.h"

#include "amactiondata.h"
#include "configfiles.h"
#include "devicepath.h"
#include "qt2codec.h"
#include "shell.h"
#include "wirenames.h"
#include "zconfig.h"
#include "zmsg.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLaunch, "sorbenix.launch", QtInfoMsg)

namespace {

constexpr int ActionEntryType = 4;

} // namespace

namespace Launch {

bool isApplicationId(const QString &value)
{
    return !value.isEmpty() && value.contains(QLatin1Char('}'));
}

QUuid applicationUuid(const QString &value)
{
    // QUuid gives the nil UUID for anything it cannot parse.
    return QUuid::fromString(value);
}

QString registryGroup(const QString &value)
{
    QString group = value.mid(1);
    const qsizetype brace = group.lastIndexOf(QLatin1Char('}'));
    // Only the last brace goes; a value without one loses just its first character, so "abc" gives
    // "bc".
    if (brace >= 0)
        group.remove(brace, 1);
    return group;
}

} // namespace Launch

void LaunchApplication(const QString &value)
{
    if (!Launch::isApplicationId(value))
        return;
    const QUuid id = Launch::applicationUuid(value);
    qCDebug(lcLaunch) << "launchApp" << id.toString();
    // Not an application channel, so the envelope always sends it live.
    ZMsg msg(Ezx::Wire::LauncherChannel, "launchApp", false);
    // The UUID is the whole body and must be written before send(), which takes the buffer as it
    // stands.
    Qt2::writeUuid(msg, id);
    msg.send();
}

void LaunchShortcut(const QString &value)
{
    if (value.isEmpty())
        return;
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const QString group = Launch::registryGroup(value);
    // A missing Type reads as 0, so an unknown entry falls through to LaunchApplication.
    if (dump.readNumEntry(group, QStringLiteral("Type"), 0) == ActionEntryType) {
        AM_ActionData action;
        action.setAction(dump.readEntry(group, QStringLiteral("Action"), QString()));
        qCDebug(lcLaunch) << "action" << action.action();
        action.invoke();
        return;
    }
    LaunchApplication(value);
}

void RunShellCommand(const QString &line)
{
    Ezx::Shell::run(line);
}
