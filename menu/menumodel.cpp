#include "menumodel.h"

#include "zconfig.h"

namespace Menu {

namespace {

const QString Translate = QStringLiteral("TRANSLATE");
const QString Parent = QStringLiteral("../..");

} // namespace

Model &model()
{
    static Model instance;
    return instance;
}

QString installDirectory(const QString &directory)
{
    // Registries name system folders relative to the application manager's own ("../../usr/x").
    if (directory.lastIndexOf(Parent) == 0)
        return directory.mid(Parent.size());
    return directory;
}

QString resolveIcon(const QString &directory, const QString &bigIcon)
{
    const QChar slash = QLatin1Char('/');
    if (bigIcon.contains(slash) && !bigIcon.startsWith(slash))
        return directory + slash + bigIcon;
    return bigIcon;
}

void startMenu(Model &m)
{
    m.savedPositions.fill(Position {});
    // A menu closed inside a folder would otherwise leave the next one a path it does not show.
    m.menuDepth = 0;
    m.menuPath = QLatin1String(MainMenuId);
    // Nor does it open with the slide the last one ended on.
    m.slideDirection = NoSlide;
}

QString loadFolder(Model &m, const QString &folder, const Sources &sources)
{
    m.menuSelection = 1;
    m.menuFirst = 0;
    m.menuFolder = folder;
    m.menuNames.clear();
    m.menuIcons.clear();
    m.menuActions.clear();
    m.menuIds.clear();

    m.menuItems = sources.tree.readListEntry(folder, QStringLiteral("Items"), QLatin1Char(';'));

    const QString name = QStringLiteral("Name");
    QString title;
    if (folder == QLatin1String(MainMenuId)) {
        title = sources.language.readEntry(
            Translate, QStringLiteral("MAIN"), QStringLiteral("Main Menu"));
    } else {
        const QString folderName = sources.dump.readEntry(folder, name);
        title = sources.language.readEntry(Translate, folderName, folderName);
    }

    const bool remembers = m.menuDepth >= 0 && m.menuDepth < RememberedDepths;
    for (const QString &id : std::as_const(m.menuItems)) {
        const QString entryName = sources.dump.readEntry(id, name);
        if (entryName.isEmpty())
            continue;
        const QString directory
            = installDirectory(sources.dump.readEntry(id, QStringLiteral("Directory")));
        m.menuNames << sources.language.readEntry(Translate, entryName, entryName);
        m.menuIcons << resolveIcon(
            directory, sources.dump.readEntry(id, QStringLiteral("BigIcon")));
        m.menuActions << sources.dump.readEntry(id, QStringLiteral("Action"), QStringLiteral("-"));
        m.menuIds << id;
    }
    m.menuCount = int(m.menuIds.size());
    // An empty folder keeps (1, 0).
    if (remembers && m.menuCount > 0) {
        const Position &p = m.savedPositions[m.menuDepth];
        m.menuSelection = p.selection;
        m.menuFirst = p.first;
    }
    return title;
}

QString EnterFolder(Model &m, const QString &id)
{
    const int d = m.menuDepth;
    if (d >= 0 && d < RememberedDepths) {
        m.savedPositions[d] = Position { m.menuSelection, m.menuFirst };
        for (int deeper = d + 1; deeper < RememberedDepths; ++deeper)
            m.savedPositions[deeper] = Position {};
    }
    // The depth follows the path at every level, so the way back restores the right positions
    // however deep the tree goes.
    m.menuDepth = qMax(0, d) + 1;
    m.menuPath += QLatin1Char(';') + id;
    return id;
}

QString LeaveFolder(Model &m)
{
    const qsizetype cut = m.menuPath.lastIndexOf(QLatin1Char(';'));
    m.menuPath = cut < 0 ? QLatin1String(MainMenuId) : m.menuPath.left(cut);
    const qsizetype parentStart = m.menuPath.lastIndexOf(QLatin1Char(';'));
    const QString parent = m.menuPath.mid(parentStart + 1);
    m.slideDirection = NoSlide;
    m.menuDepth = qMax(0, m.menuDepth - 1);
    return parent;
}

} // namespace Menu
