/*
 * Reads the registry dump twice over: listed() filters the groups into rows to offer, and choose()
 * finds the group behind a picked row and builds what is stored for it. The link between them is
 * the translated name, not an index. Each treats the Directory value by its own rule.
 */
#include "registryapps.h"

#include "language.h"
#include "zconfig.h"

#include <QStringList>

namespace RegistryApps {

namespace {

const QString UpTwo = QStringLiteral("../..");
const QChar Slash = QLatin1Char('/');

// "pics/a.png" is relative. "/usr/a.png" is absolute and a bare "a.png" has no folder part, so
// both are left as they are.
bool isRelativePath(const QString &icon)
{
    return icon.contains(Slash) && !icon.startsWith(Slash);
}

} // namespace

QList<Listed> listed(const ZConfig &dump)
{
    QStringList groups;
    dump.getGroupsKeyList(groups);
    QList<Listed> apps;
    for (const QString &group : groups) {
        const QString name = dump.readEntry(group, QStringLiteral("Name"));
        QString directory = dump.readEntry(group, QStringLiteral("Directory"));
        QString icon = dump.readEntry(group, QStringLiteral("BigIcon"));
        const QString type = dump.readEntry(group, QStringLiteral("Type"));
        if (name.isEmpty() || icon.isEmpty()
            || (type != QLatin1String("2") && type != QLatin1String("4")))
            continue;
        // "../../usr/x" is "/usr/x"; a "../.." further in is left alone.
        if (directory.lastIndexOf(UpTwo) == 0)
            directory.remove(0, UpTwo.size());
        // With the directory "../../usr/x", now "/usr/x", the icon "pics/a.png" becomes
        // "/usr/x/pics/a.png".
        if (isRelativePath(icon))
            icon = directory + Slash + icon;
        apps.append({ name, icon });
    }
    return apps;
}

std::optional<Binding> choose(const ZConfig &dump, const QString &shownName)
{
    QStringList groups;
    dump.getGroupsKeyList(groups);
    // Stays empty when no group matches.
    std::optional<Binding> chosen;
    for (const QString &group : groups) {
        const QString name = dump.readEntry(group, QStringLiteral("Name"));
        if (group.isEmpty() || Language::translate(name) != shownName)
            continue;
        QString directory = dump.readEntry(group, QStringLiteral("Directory"));
        // Here the first "../.." is cut out wherever it stands, not just at the start.
        if (const int up = directory.indexOf(UpTwo); up >= 0)
            directory.remove(up, UpTwo.size());
        // A directory that is still relative goes under the system folder: "foo" becomes
        // "/usr/SYSqtapp/foo".
        if (!directory.startsWith(Slash))
            directory.prepend(QStringLiteral("/usr/SYSqtapp/"));
        QString icon = dump.readEntry(group, QStringLiteral("BigIcon"));
        if (isRelativePath(icon))
            icon = directory + Slash + icon;
        chosen = Binding { QLatin1Char('{') + group + QLatin1Char('}'), name, icon };
    }
    return chosen;
}

} // namespace RegistryApps
