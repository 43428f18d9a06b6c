/*
 * Shows the wallpaper settings that apply to the stored kind and lets the user change them.
 * CargarItems() lays out the rows from the configuration file, and brClicked() reads the kind
 * again to decide what a row number means, so a change to the layout in one needs the same change
 * in the other. The choosers write to the file and hand no value back; reloadAt() then rebuilds
 * the rows from it and restores the highlight.
 */
#include "zwall.h"

#include "configfiles.h"
#include "devicepath.h"
#include "folderlisting.h"
#include "globals.h"
#include "lookup.h"
#include "pendingevents.h"
#include "settingkeys.h"
#include "skinfolder.h"
#include "skinreader.h"
#include "walltype.h"
#include "zbrowser2.h"
#include "zbrowser3.h"
#include "zconfig.h"
#include "zlabel.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "znummodule.h"
#include "znumpickerdlg.h"
#include "zsingleselectdlg.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <iterator>

namespace {

constexpr char RowLayout[] = "%I%M";
// Limits of the interval picker in minutes, the unit shown beside the number; 300 is five hours.
constexpr int MinInterval = 1;
constexpr int MaxInterval = 300;

const QString Wall = QStringLiteral("WALL");
const QString AM = QStringLiteral("AM");

// The kinds the kind chooser offers, in its order; an animation is kept but not offered.
constexpr Settings::Walltype Kinds[] = { Settings::Walltype::Default,
    Settings::Walltype::Wallchanger, Settings::Walltype::Wallclock };

// A chooser's row that shows what is stored now: marked and highlighted, as in every chooser,
// so confirming at once keeps it.
void highlight(ZSingleSelectDlg &dialog, int index)
{
    // A negative index means that the stored value is not among the rows, so none is marked.
    if (index < 0)
        return;
    dialog.getListBox()->checkItem(index, true);
    dialog.getListBox()->setCurrentItem(index);
}

} // namespace

ZWall::ZWall()
    : m_list(new ZListBox(QLatin1String(RowLayout), this))
{
    m_list->sort(false);
    buildFrame(QStringLiteral("SCREEN"), QStringLiteral("WALL"), m_list, [this] { brClicked(); });
    CargarItems();
    buildSoftKeys([this] { brClicked(); }, [this] { slot_cancel(); });
}

ZWall::~ZWall() = default;

QString ZWall::BaseName(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.gif" gives "b.gif"; a path that ends in "/" gives an empty text.
    return slash < 0 ? QString() : path.mid(slash + 1);
}

void ZWall::addRow(int index, const QString &labelKey, const QString &value)
{
    auto *row = new ZListBoxItem(m_list, QLatin1String(RowLayout));
    // Label and value go into the same column, the label first.
    row->appendSubItem(1, text(Wall, labelKey));
    row->appendSubItem(1, value);
    m_list->insertItem(row, index, true);
}

void ZWall::CargarItems()
{
    const ZConfig config(Settings::configPath(), true);
    // The row names the stored text, whatever it is.
    const QString kindText = Settings::read(config, Settings::WallType);
    // The parsed kind decides which rows follow, while the raw text is what row 0 shows.
    const Settings::Walltype kind = Settings::walltypeOf(kindText);
    m_list->clear();
    // The label key is the stored text in capitals, so "wallclock" is looked up as WALLCLOCK.
    addRow(0, QStringLiteral("WALLTYPE"), text(Wall, kindText.toUpper()));

    const QString path = Settings::read(config, Settings::WallPath);
    const QString interval = Settings::read(config, Settings::WallInterval) + QLatin1Char(' ')
        + text(Wall, QStringLiteral("MINUTES"));
    // A kind without a branch here, such as Default, has row 0 alone.
    if (kind == Settings::Walltype::Wallchanger) {
        addRow(1, QStringLiteral("WALLPATH"), path);
        addRow(2, QStringLiteral("TIMETEXT"), interval);
    } else if (kind == Settings::Walltype::Animate) {
        addRow(1, QStringLiteral("IMAGE"),
            BaseName(Settings::stored(config, Settings::AnimationImage)));
    } else if (kind == Settings::Walltype::Wallclock) {
        addRow(1, QStringLiteral("THEME"), Settings::stored(config, Settings::SelectedSkin));
        // With no skin named, the changer test looks at skin "01", the desktop's default.
        const ZConfig skin(
            Skins::settingsFile(appDir, Settings::read(Settings::SelectedSkin)), false);
        // Rows 2 and 3 exist only for a skin that has the changer. brClicked() does not repeat
        // this test, since a missing row cannot be highlighted.
        if (SkinCatalogue::Reader(skin).yes("SCREEN", "Wallchanger")) {
            addRow(2, QStringLiteral("WALLPATH"), path);
            addRow(3, QStringLiteral("TIMETEXT"), interval);
        }
    }
}

void ZWall::reloadAt(int row)
{
    // The rebuild clears the list, so the highlight has to be set after it.
    CargarItems();
    m_list->setCurrentItem(row);
}

void ZWall::brClicked()
{
    Ezx::runPendingEvents();
    const int row = m_list->currentItem();
    if (row < 0)
        return;
    const Settings::Walltype kind = Settings::storedWalltype(ZConfig(Settings::configPath(), true));
    const bool changer = kind == Settings::Walltype::Wallchanger;
    const bool skin = kind == Settings::Walltype::Wallclock;
    if (row == 0) {
        // Another kind can have fewer rows, so the highlight returns to row 0, which is present
        // for every kind.
        if (chooseKind())
            reloadAt(0);
    } else if ((changer && row == 1) || (skin && row == 2)) {
        // The skin name takes row 1 in the Wallclock layout, which moves the changer's folder to
        // row 2 and its interval to row 3.
        ZBrowser2 picker(FolderListing::startFolder(
            Settings::stored(ZConfig(Settings::configPath(), true), Settings::WallPath)));
        picker.exec();
        reloadAt(row);
    } else if ((changer && row == 2) || (skin && row == 3)) {
        chooseInterval();
        reloadAt(row);
    } else if (kind == Settings::Walltype::Animate) {
        // Row 0 was handled above and this layout has only one more row, so no row test is needed.
        ZBrowser3 picker(FolderListing::startFolder(
            Settings::stored(ZConfig(Settings::configPath(), true), Settings::AnimationImage)));
        picker.exec();
        reloadAt(1);
    } else if (skin && row == 1) {
        if (chooseSkin())
            reloadAt(1);
    }
}

bool ZWall::chooseKind()
{
    ZSingleSelectDlg dialog(
        text(Wall, QStringLiteral("WALLTYPE")), QString(), nullptr, "ZSingleSelectDlg", true, 0, 0);
    // Must stay in the order of Kinds: the same index is used to mark the stored kind and to read
    // the choice.
    dialog.addItemsList({ text(Wall, QStringLiteral("DEFAULT")),
        text(Wall, QStringLiteral("WALLCHANGER")), text(Wall, QStringLiteral("WALLCLOCK")) });
    ZConfig config(Settings::configPath(), true);
    const auto stored
        = std::find(std::begin(Kinds), std::end(Kinds), Settings::readWalltype(config));
    // Wallclock is third and gives 2. A stored animation is not found and gives -1, so no row is
    // marked; confirming with none checked writes nothing and the animation stays.
    highlight(dialog, stored == std::end(Kinds) ? -1 : int(stored - std::begin(Kinds)));
    if (dialog.exec() != 1)
        return false;
    for (int i = 0; i < int(std::size(Kinds)); ++i) {
        if (dialog.getListBox()->itemChecked(i)) {
            Settings::writeWalltype(config, Kinds[i]);
            break;
        }
    }
    // True means that the dialog was confirmed, even if no row was checked.
    return true;
}

void ZWall::chooseInterval()
{
    ZConfig config(Settings::configPath(), true);
    ZNumPickerDlg dialog(10, this, "ZNumPickerDlg", 0);
    ZNumModule *module = dialog.getNumModule();
    module->setMaxValue(MaxInterval);
    module->setMinValue(MinInterval);
    module->setValue(Settings::readNumber(config, Settings::WallInterval));
    module->setLabel(new ZLabel(text(Wall, QStringLiteral("MINUTES")), module, nullptr, 0, 4), 0);
    dialog.setTitle(text(Wall, QStringLiteral("TIMETEXT")));
    // This picker counts any result but 0 as confirmed, whereas the single-select dialogs are
    // compared with 1.
    if (dialog.exec() != 0) {
        Settings::write(config, Settings::WallInterval, dialog.getNumValue());
        Ezx::runPendingEvents();
    }
}

bool ZWall::chooseSkin()
{
    QDir skins(Skins::skinsDir(appDir));
    // Without a readable skins folder no dialog opens, and false tells brClicked() to leave the
    // rows alone.
    if (!skins.isReadable())
        return false;
    QStringList names = skins.entryList(
        { QStringLiteral("*") }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Sorted before the names go into the dialog, because its row numbers are used as indexes into
    // this list afterwards.
    names.sort();
    ZSingleSelectDlg dialog(
        text(Wall, QStringLiteral("THEME")), QString(), nullptr, "ZSingleSelectDlg", true, 0, 0);
    dialog.addItemsList(names);
    ZConfig config(Settings::configPath(), true);
    // indexOf() gives -1 when the stored skin has no folder, and highlight() ignores that.
    highlight(dialog, int(names.indexOf(Settings::stored(config, Settings::SelectedSkin))));
    if (dialog.exec() == 1) {
        const int checked = dialog.getCheckedItemIndex();
        if (checked >= 0)
            Settings::write(config, Settings::SelectedSkin, names[checked]);
    }
    // Also true after a cancel, unlike chooseKind(), so the rows are then simply rebuilt with the
    // same skin.
    return true;
}

void ZWall::slot_cancel()
{
    reject();
}

void ZWall::accept()
{
    brClicked();
}
