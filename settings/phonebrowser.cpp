/*
 * Walks the phone's folders in a single list that is filled again for each folder entered. The
 * centre key goes through brClicked() to open(), which goes up, lets the picker take the path, or
 * lists it. currentFolder is the base from which row names become paths, so it changes together
 * with the list.
 */
#include "phonebrowser.h"
#include "settingslog.h"

#include "configfiles.h"
#include "devicepath.h"
#include "folderlisting.h"
#include "res_icon_reader.h"
#include "rowicon.h"
#include "zconfig.h"
#include "zlistbox.h"
#include "zlistboxitem.h"

#include <QLoggingCategory>

namespace {

constexpr char RowLayout[] = "%I%M";
const QString Parent = QStringLiteral("..");

} // namespace

PhoneBrowser::PhoneBrowser(const QString &startFolder, const QString &titleKey)
    : m_list(new ZListBox(QLatin1String(RowLayout), this))
{
    buildFrame(QStringLiteral("WALL"), titleKey, m_list, [this] { brClicked(); });
    CargarBrowser(startFolder);
    // selected() is pure virtual here; the lambda defers the call until a key is used, when the
    // derived picker is complete.
    buildSoftKeys([this] { selected(); }, [this] { slot_cancel(); });
}

PhoneBrowser::~PhoneBrowser() = default;

void PhoneBrowser::CargarBrowser(const QString &folder)
{
    const QString shown = folder.isEmpty() ? QStringLiteral("/") : folder;
    m_list->clear();
    // Set before the readability check, so an unreadable path still becomes the current folder,
    // with an empty list.
    currentFolder = shown;
    qCDebug(lcSettings).noquote() << QStringLiteral("CARPETA = %1\n").arg(shown);
    const FolderListing::Listing listing = FolderListing::list(shown);
    if (!listing.readable)
        return;

    const RES_ICON_Reader reader;
    auto add = [&](const QPixmap &icon, const QString &name) {
        auto *row = new ZListBoxItem(m_list, QLatin1String(RowLayout));
        row->setPixmap(0, icon);
        row->appendSubItem(1, name);
        m_list->insertItem(row, -1, true);
    };
    if (!FolderListing::isRoot(shown))
        add(RowIcon::fit(reader.getIcon("gen_back_to_arrw_thb", false)), Parent);
    const QPixmap folderIcon = RowIcon::fit(reader.getIcon("fm_folder_small", false));
    for (const QString &name : listing.folders)
        add(folderIcon, name);
    const QPixmap fileIcon = RowIcon::fit(reader.getIcon("msg_receipt_request_small", false));
    for (const QString &name : listing.files)
        add(fileIcon, name);
}

QString PhoneBrowser::currentName() const
{
    const ZListBoxItem *row = m_list->item(m_list->currentItem());
    return row ? row->getSubItemText(1, 0, false) : QString();
}

void PhoneBrowser::open()
{
    // Without a row the name would be empty and join() would give the folder itself with a
    // trailing slash.
    if (m_list->currentItem() < 0)
        return;
    const QString name = currentName();
    if (name == Parent) {
        CargarBrowser(FolderListing::parent(currentFolder));
        return;
    }
    const QString path = FolderListing::join(currentFolder, name);
    // The picker is asked first; on true it has handled the path, which must not be listed as
    // well.
    if (takeFile(path))
        return;
    CargarBrowser(path);
}

void PhoneBrowser::brClicked()
{
    open();
}

void PhoneBrowser::slot_cancel()
{
    reject();
}

void PhoneBrowser::accept()
{
    brClicked();
}

// Closes by reject() after writing, so exec() returns 0 just as it does after Back.
void PhoneBrowser::choose(const Settings::Key &key, const QString &value)
{
    Settings::write(key, value);
    reject();
}
