#include "zbrowser2.h"

#include "devicepath.h"
#include "folderlisting.h"
#include "settingkeys.h"
#include "zlistbox.h"

#include <QFileInfo>

ZBrowser2::ZBrowser2(const QString &startFolder)
    : PhoneBrowser(startFolder, QStringLiteral("WALLPATH"))
{
}

void ZBrowser2::selected()
{
    if (m_list->currentItem() < 0)
        return;
    const QString name = currentName();
    const QString path = FolderListing::join(currentFolder, name);
    // The changer lists a folder: on ".." (the first row, where a folder opens) or on one of
    // its pictures the user means the folder in view.
    const bool folder = name != QLatin1String("..") && QFileInfo(Ezx::devicePath(path)).isDir();
    choose(Settings::WallPath, folder ? path : currentFolder);
}

bool ZBrowser2::takeFile(const QString &)
{
    // A file is opened like a folder, and lists empty.
    return false;
}
