#include "standinpage.h"

#include "devicepath.h"
#include "zconfig.h"

namespace Sim::StandIn {

namespace {

constexpr char RegistryDump[] = "/tmp/AMmenu";
// Registries name system folders relative to the application manager's own folder.
constexpr char ParentPrefix[] = "../../";

} // namespace

QString entryIcon(const QString &directory, const QString &bigIcon)
{
    const QChar slash = QLatin1Char('/');
    // A name without a slash is a theme icon and one with a leading slash is already a full path,
    // so neither gets the folder put before it.
    if (!bigIcon.contains(slash) || bigIcon.startsWith(slash))
        return bigIcon;
    QString folder = directory;
    // The cut is one character short of the prefix, which keeps its last slash as the root:
    // "../../usr/apps" with "pics/a.png" gives "/usr/apps/pics/a.png".
    if (folder.startsWith(QLatin1String(ParentPrefix)))
        folder = folder.mid(int(qstrlen(ParentPrefix)) - 1);
    return folder + slash + bigIcon;
}

Page forEntry(const QUuid &id)
{
    const ZConfig dump(Ezx::devicePath(QLatin1String(RegistryDump)), false);
    QString group = id.toString(QUuid::WithoutBraces);
    Page page;
    page.name = dump.readEntry(group, QStringLiteral("Name"));
    // QUuid writes its hex digits in lower case, so a group not found that way is tried again in
    // upper case. group keeps the spelling last tried, and the reads below rely on it.
    if (page.name.isEmpty()) {
        group = group.toUpper();
        page.name = dump.readEntry(group, QStringLiteral("Name"));
    }
    // An entry without a name counts as unknown, even if its group holds other keys.
    if (page.name.isEmpty()) {
        page.name = QStringLiteral("Unknown program");
        page.body = QStringLiteral("The phone has no program with the id %1.")
                        .arg(id.toString(QUuid::WithBraces));
        return page;
    }
    page.icon = entryIcon(dump.readEntry(group, QStringLiteral("Directory")),
        dump.readEntry(group, QStringLiteral("BigIcon")));
    const QString exec = dump.readEntry(group, QStringLiteral("Exec"));
    page.body = exec.isEmpty()
        ? QStringLiteral("Here %1 would start.").arg(page.name)
        : QStringLiteral("Here the phone would run %1 (%2).").arg(page.name, exec);
    return page;
}

Page forAction(const QString &action)
{
    if (action == QLatin1String("TakingPhoto"))
        return { QStringLiteral("Camera"), QStringLiteral("camera_small"),
            QStringLiteral("Here the camera would take a picture.") };
    // Any other action serves as its own title and has no icon.
    return { action, QString(),
        QStringLiteral("Here the phone would run the action %1.").arg(action) };
}

Page forNewMessage(const QString &to)
{
    return { QStringLiteral("New message"), QStringLiteral("messages_small"),
        to.isEmpty() ? QStringLiteral("Here a new text message would be written.")
                     : QStringLiteral("Here a new text message to %1 would be written.").arg(to) };
}

Page forMessageViewer()
{
    return { QStringLiteral("Messages"), QStringLiteral("messages_small"),
        QStringLiteral("Here the received messages would be listed.") };
}

} // namespace Sim::StandIn
