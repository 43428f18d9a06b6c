// skin check and reload: what a skin author runs while making a skin.

#include "argcodec.h"
#include "console.h"
#include "verbs.h"

#include "qcopchannel.h"
#include "skincheck.h"
#include "skinfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Sim {

namespace {

constexpr char DefaultApp[] = "Sorbenix";

} // namespace

int runSkin(const QStringList &args)
{
    const QString verb = QStringLiteral("skin");
    if (args.size() != 2 || args.first() != QLatin1String("check"))
        return usageError(verb, QStringLiteral("needs check DIR"));
    const QString &target = args.at(1);
    if (target.isEmpty())
        return usageError(verb, QStringLiteral("check needs a skin folder DIR or a skin name"));
    // A bare name that is no folder here is a skin of the program directory, which the build
    // shares with the simulator: "skin check 01".
    const bool named = !target.contains(QLatin1Char('/')) && !QFileInfo(target).isDir();
    const QString skins = Skins::skinsDir(QCoreApplication::applicationDirPath());
    const QList<SkinCheck::Finding> findings
        = named ? SkinCheck::checkNamed(skins, target) : SkinCheck::check(target);
    // A skin that is not there is a bad argument, as a theme that is not there is.
    if (!QFileInfo(named ? QDir(skins).filePath(target) : target).isDir()) {
        return usageError(verb,
            named && !findings.isEmpty()
                ? findings.first().message
                : QStringLiteral("there is no skin folder %1").arg(target));
    }
    for (const SkinCheck::Finding &finding : findings)
        printLine(finding.text());
    if (!findings.isEmpty())
        return ExitFailed;
    printLine(QStringLiteral("%1: ok").arg(target));
    return ExitOk;
}

int runReload(const QStringList &args)
{
    const QString verb = QStringLiteral("reload");
    QString app = QLatin1String(DefaultApp);
    if (args.size() == 2 && args.first() == QLatin1String("--app") && !args.at(1).isEmpty())
        app = args.at(1);
    else if (!args.isEmpty())
        return usageError(verb, QStringLiteral("takes no arguments but --app NAME"));
    if (const std::optional<QString> problem = appNameProblem(app))
        return usageError(verb, *problem);
    if (!requireBus(verb))
        return ExitFailed;
    const QString channel = QStringLiteral("EZX/Application/") + app;
    if (!QCopChannel::isRegistered(channel))
        return failure(
            verb, QStringLiteral("nothing answers on %1: is %2 running?").arg(channel, app));
    QCopChannel::send(channel, "reload()");
    flushBus();
    return ExitOk;
}

} // namespace Sim
