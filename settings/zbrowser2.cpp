#include "zbrowser2.h"

#include "folderlisting.h"
#include "settingkeys.h"
#include "zlistbox.h"

ZBrowser2::ZBrowser2(const QString &startFolder)
    : PhoneBrowser(startFolder)
{
}

void ZBrowser2::selected()
{
    if (m_list->currentItem() < 0)
        return;
    choose(Settings::WallPath, FolderListing::join(currentFolder, currentName()));
}

bool ZBrowser2::takeFile(const QString &)
{
    // A file is opened like a folder, and lists empty.
    return false;
}
