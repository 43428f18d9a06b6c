/*
 * Edits numbered Program, Exec and Icon entries through one list whose meaning depends on the
 * global editorState: Browser shows the entries, AddApp and Apps show the applications, and
 * Reorder moves entry rows. The global editorMode decides, through shortcutMode(), whether
 * shortcuts or buttons are edited. brClicked() and slot_cancel() branch on the state and load the
 * rows that belong to the next one. Shortcut rows carry their Exec and Icon values, so a delete or
 * a new order can find its entries again when the file is read inside ZConfig::commit().
 */
#include "zsettings.h"
#include "pendingevents.h"
#include "settingslog.h"

#include "configfiles.h"
#include "devicepath.h"
#include "globals.h"
#include "language.h"
#include "mylistbox.h"
#include "registryapps.h"
#include "res_icon_reader.h"
#include "rowicon.h"
#include "settingkeys.h"
#include "shell.h"
#include "zconfig.h"
#include "zlistboxitem.h"
#include "zmessagedlg.h"
#include "zoptionsmenu.h"
#include "zsoftkey.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

constexpr char EntryLayout[] = "%I%M240%M20%M10%M10";
constexpr char AppLayout[] = "%I%M";
// BorrarApp() refuses at this count or below: six shortcuts can become five, but five stay.
constexpr int MinShortcuts = 5;

// Columns of an entry row: the icon, the shown name, and the stored Exec and Icon values kept
// with the row so that a new order can be written back from the rows alone.
enum Column { IconColumn = 0, NameColumn = 1, ExecColumn = 2, IconValueColumn = 3 };

// The buttons in row order; each name is also its label's key in group SETTINGS.
const QStringList Buttons = { "SIDEBUTTON", "MUSIC", "VOICE", "CAMERA", "BUTTONUP", "BUTTONDOWN",
    "BUTTONLEFT", "BUTTONRIGHT" };

const QString Browser = QStringLiteral("browser");
const QString Reorder = QStringLiteral("Reorder");
const QString AddApp = QStringLiteral("AddApp");
const QString Apps = QStringLiteral("apps");
const QString Common = QStringLiteral("COMMON");
const QString SettingsTexts = QStringLiteral("SETTINGS");
const QString Programs = QLatin1String(Settings::ProgramsGroup);
const QString AM = QLatin1String(Settings::ShortcutCount.group);
const QString Icons = QLatin1String(Settings::ShortcutCount.name);

const RES_ICON_Reader &dialogIcons()
{
    // Built on first use, not during static initialisation, and then shared by all later calls.
    static const RES_ICON_Reader reader;
    return reader;
}

QString configPath()
{
    return Ezx::devicePath(QLatin1String(Files::Config));
}

using Settings::EntryField;
using Settings::entryKey;

bool shortcutMode()
{
    // Any other value of editorMode counts as button mode.
    return editorMode == QLatin1String("Teclas");
}

// One shortcut as the file holds it.
struct Entry
{
    QString program;
    QString exec;
    QString icon;
};

QList<Entry> entriesOf(const ZConfig::Current &file, int count)
{
    // The file numbers entries from 1 and the list from 0, so shortcut 3 is entries.at(2). A count
    // of 0 gives an empty list.
    QList<Entry> entries;
    for (int n = 1; n <= count; ++n)
        entries.append({ file.readEntry(Programs, entryKey(EntryField::Program, n)),
            file.readEntry(Programs, entryKey(EntryField::Exec, n)),
            file.readEntry(Programs, entryKey(EntryField::Icon, n)) });
    return entries;
}

// Writes entries as shortcuts 1..count, drops what stood beyond them, and sets the count.
void writeEntries(const QList<Entry> &entries, int oldCount, ZConfig::Batch &batch)
{
    const int count = int(entries.size());
    for (int n = 1; n <= count; ++n) {
        const Entry &e = entries.at(n - 1);
        batch.writeEntry(Programs, entryKey(EntryField::Program, n), e.program);
        batch.writeEntry(Programs, entryKey(EntryField::Exec, n), e.exec);
        batch.writeEntry(Programs, entryKey(EntryField::Icon, n), e.icon);
    }
    // With seven shortcuts before and six now, 1 to 6 are overwritten above, the three keys of 7
    // are removed here, and the count becomes 6. When the size has not shrunk, this loop does not
    // run.
    for (int n = count + 1; n <= oldCount; ++n) {
        for (const EntryField name : { EntryField::Exec, EntryField::Program, EntryField::Icon })
            batch.removeEntry(Programs, entryKey(name, n));
    }
    batch.writeEntry(AM, Icons, count);
}

// The entry a row shows: the one at its own place when it is still there, else the first
// with the same Exec and Icon; -1 when another writer removed it meanwhile.
int entryOfRow(const QList<Entry> &entries, int place, const QString &exec, const QString &icon,
    const QList<bool> &taken = {})
{
    // An empty taken list excludes nothing, which is what a delete needs. Otherwise it must be as
    // long as entries, because it is indexed by the same i.
    const auto fits = [&](int i) {
        return (taken.isEmpty() || !taken.at(i)) && entries.at(i).exec == exec
            && entries.at(i).icon == icon;
    };
    // Trying the row's own place first matters with duplicates: if entries 1 and 4 have the same
    // Exec and Icon, the row at place 4 finds entry 4 and not its twin.
    if (place >= 0 && place < entries.size() && fits(place))
        return place;
    for (int i = 0; i < entries.size(); ++i) {
        if (fits(i))
            return i;
    }
    return -1;
}

} // namespace

ZSettings::ZSettings()
    : m_list(new myListBox(QLatin1String(AppLayout), this))
    , m_softKey(nullptr)
{
    // CargarBrowser() and CargarSoftKeys() both branch on this global, so it is set before either
    // runs.
    editorState = Browser;
    m_list->sort(false);
    buildFrame(QStringLiteral("SCREEN"),
        shortcutMode() ? QStringLiteral("SHORTCUT") : QStringLiteral("BUTTONS"), m_list,
        [this] { brClicked(); });
    CargarBrowser();
    // CargarSoftKeys() uses m_softKey without a null check, so the key bar must exist before that
    // call, and before setState(), which makes it too.
    m_softKey = new ZSoftKey("CST_2A", this, this);
    CargarSoftKeys();
    setCSTWidget(m_softKey);
}

ZSettings::~ZSettings() = default;

void ZSettings::setState(const QString &state)
{
    // Only the state and the soft keys change here; the caller loads the matching rows.
    // Reordenar() loads none, because it works on the rows already shown.
    editorState = state;
    CargarSoftKeys();
}

void ZSettings::CargarSoftKeys()
{
    m_softKey->setText(ZSoftKey::RIGHT,
        editorState == Reorder ? text(SettingsTexts, QStringLiteral("DONE"))
                               : text(Common, QStringLiteral("MENU_BACK")),
        0);
    // The right key runs slot_cancel() in every state. Under the label DONE, in Reorder, that call
    // saves the new order.
    m_softKey->setClickedSlot(ZSoftKey::RIGHT, this, [this] { slot_cancel(); });

    // Built anew each time; the old menu may be the one whose item is running this.
    if (m_menu)
        m_menu->deleteLater();
    // Only the shortcut list has a menu. In the other views the left key is a plain Select that
    // runs brClicked().
    if (shortcutMode() && editorState == Browser) {
        const QString menuText = text(Common, QStringLiteral("MENU_MENU"));
        m_menu = new ZOptionsMenu(QRect(), m_softKey, nullptr, 0, 54);
        m_menu->setItemSpacing(10);
        m_menu->insertItem(
            text(SettingsTexts, QStringLiteral("ADD")), nullptr, QPixmap(), true, 0, 0);
        m_menu->insertItem(
            text(SettingsTexts, QStringLiteral("DELETE")), nullptr, QPixmap(), true, 1, 1);
        m_menu->insertItem(
            text(SettingsTexts, QStringLiteral("REORDER"), QStringLiteral("Reorder")), nullptr,
            QPixmap(), true, 2, 2);
        m_menu->connectItem(0, this, [this] { AgregarApp(); });
        m_menu->connectItem(1, this, [this] { BorrarApp(); });
        m_menu->connectItem(2, this, [this] { Reordenar(); });
        m_softKey->setText(ZSoftKey::LEFT, menuText, 0);
        m_softKey->setOptMenu(ZSoftKey::LEFT, m_menu);
        m_softKey->setTextForOptMenuShow(text(Common, QStringLiteral("MENU_SELECT")),
            text(Common, QStringLiteral("MENU_CANCEL")));
        m_softKey->setTextForOptMenuHide(menuText);
        return;
    }
    // The old menu lives on until the event loop deletes it, so both the pointer and the soft key
    // let go of it now.
    m_menu = nullptr;
    m_softKey->setOptMenu(ZSoftKey::LEFT, nullptr);
    m_softKey->setText(ZSoftKey::LEFT, text(Common, QStringLiteral("MENU_SELECT")), 0);
    m_softKey->setClickedSlot(ZSoftKey::LEFT, this, [this] { brClicked(); });
}

void ZSettings::CargarBrowser()
{
    m_list->clear();
    const ZConfig config(configPath(), true);
    if (shortcutMode() || editorState == Reorder) {
        // Takes the count afresh from the file on each load, so the rows match what other writers
        // have left there.
        shortcutCount = config.readNumEntry(AM, Icons, 0);
        for (int n = 1; n <= shortcutCount; ++n) {
            const QString exec = config.readEntry(Programs, entryKey(EntryField::Exec, n));
            const QString icon = config.readEntry(Programs, entryKey(EntryField::Icon, n));
            auto *row = new ZListBoxItem(m_list, QLatin1String(EntryLayout));
            row->setPixmap(IconColumn, ResolveIcon(icon, exec, dialogIcons()));
            row->appendSubItem(NameColumn,
                Language::translate(config.readEntry(Programs, entryKey(EntryField::Program, n))));
            row->appendSubItem(ExecColumn, exec);
            row->appendSubItem(IconValueColumn, icon);
            // PickedColumn marks the row being moved. Every row starts as "No"; pickOrRelease()
            // sets "Yes" and later finds the row by it.
            row->appendSubItem(myListBox::PickedColumn, QStringLiteral("No"));
            // Entry n lands in row n - 1. BorrarApp() and commitOrder() rely on this when they
            // offer a row index as the first place to look.
            m_list->insertItem(row, n - 1, true);
        }
        return;
    }
    const QString group = QLatin1String(Settings::ButtonsGroup);
    // Row 0, "SIDEBUTTON", is entry 1 of the group; brClicked() adds the 1 back when a row is
    // chosen.
    for (int n = 1; n <= Buttons.size(); ++n) {
        auto *row = new ZListBoxItem(m_list, QLatin1String(AppLayout));
        row->appendSubItem(NameColumn, text(SettingsTexts, Buttons[n - 1]));
        // Goes into the same column as the label, as its second item: the program now bound to the
        // button, with its icon.
        row->appendSubItem(NameColumn,
            Language::translate(config.readEntry(group, entryKey(EntryField::Program, n))), false,
            ResolveIcon(config.readEntry(group, entryKey(EntryField::Icon, n)),
                config.readEntry(group, entryKey(EntryField::Exec, n)), dialogIcons()));
        m_list->insertItem(row, n - 1, true);
    }
}

void ZSettings::CargarApps()
{
    m_list->clear();
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const RES_ICON_Reader reader;
    for (const RegistryApps::Listed &app : RegistryApps::listed(dump)) {
        // The reader's icon is the fallback; an image that RowIcon can load under the same name
        // replaces it.
        QPixmap icon = reader.getIcon(app.icon, false);
        if (const QPixmap file = RowIcon::load(app.icon); !file.isNull())
            icon = file;
        auto *row = new ZListBoxItem(m_list, QLatin1String(AppLayout));
        row->setPixmap(IconColumn, RowIcon::fit(icon));
        row->appendSubItem(NameColumn, Language::translate(app.name));
        m_list->insertItem(row, -1, true);
    }
    // Row numbers carry no meaning in this view, since chooseApp() looks the application up by its
    // shown name. The rows can therefore be sorted freely.
    m_list->sort(true);
    m_list->setCurrentItem(0);
}

void ZSettings::chooseApp(const QString &group, int number)
{
    // Needs the application rows still in the list, because the choice is the highlighted row's
    // text. That is why brClicked() calls this before CargarBrowser() clears them.
    const ZListBoxItem *row = m_list->item(m_list->currentItem());
    if (!row)
        return;
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    // If the registry dump yields no application for that name, nothing is written.
    const auto chosen = RegistryApps::choose(dump, row->getSubItemText(NameColumn, 0, false));
    if (!chosen)
        return;
    // A new shortcut goes after the last one the file has under the lock, not after the ones
    // this editor saw: another writer may have added one meanwhile.
    ZConfig(configPath(), true).commit([&](const ZConfig::Current &file, ZConfig::Batch &batch) {
        // With six shortcuts in the file the new one becomes number 7, and the count is set to 7
        // in the same change. The number argument matters only for buttons, where it counts from
        // 1; brClicked() passes 0 for shortcuts.
        const int n = group == Programs ? file.readNumEntry(AM, Icons, 0) + 1 : number;
        batch.writeEntry(group, entryKey(EntryField::Exec, n), chosen->exec);
        batch.writeEntry(group, entryKey(EntryField::Program, n), chosen->program);
        batch.writeEntry(group, entryKey(EntryField::Icon, n), chosen->icon);
        if (group == Programs)
            batch.writeEntry(AM, Icons, n);
    });
}

void ZSettings::brClicked()
{
    CargarSoftKeys();
    // Select in the application list with no row highlighted does nothing.
    if ((editorState == AddApp || editorState == Apps) && m_list->currentItem() < 0)
        return;
    if (editorState == AddApp) {
        chooseApp(Programs, 0);
        setState(Browser);
        CargarBrowser();
    } else if (editorState == Reorder) {
        // The CargarSoftKeys() call above has already put Select on the left key; pickOrRelease()
        // then sets the label that fits the new pick state, so it has to come later.
        pickOrRelease();
    } else if (editorState == Browser) {
        // Selecting a shortcut does nothing by itself; shortcuts change only through the menu.
        if (shortcutMode())
            return;
        Ezx::runPendingEvents();
        // Read before CargarApps() refills the list and moves the highlight to row 0; afterwards
        // the chosen button could not be told.
        const int row = m_list->currentItem();
        if (row < 0)
            return;
        CargarApps();
        // Set directly and not through setState(): in button mode the soft keys are the same in
        // Browser and Apps.
        editorState = Apps;
        buttonNumber = row + 1;
    } else if (editorState == Apps) {
        if (!shortcutMode())
            chooseApp(QStringLiteral("BUTTONS"), buttonNumber);
        setState(Browser);
        CargarBrowser();
        // Puts the highlight back on the button just edited: button 3 is row 2.
        m_list->setCurrentItem(buttonNumber - 1);
    }
}

void ZSettings::AgregarApp()
{
    // Nothing is written yet. A later Select reaches chooseApp() through brClicked(), while Back
    // returns to the shortcuts with the file unchanged.
    setState(AddApp);
    CargarApps();
}

void ZSettings::BorrarApp()
{
    // This first check exists to show the message; the count is tested again inside the commit,
    // where it can no longer change.
    const int n = ZConfig(configPath(), true).readNumEntry(AM, Icons, 0);
    if (n <= MinShortcuts) {
        ZMessageDlg refusal(text(SettingsTexts, QStringLiteral("ERROR1")),
            text(SettingsTexts, QStringLiteral("ERROR2")), ZMessageDlg::Information, 0, nullptr,
            "ZMessageDlg");
        refusal.exec();
        return;
    }
    // With no row highlighted there is nothing to delete.
    const int c = m_list->currentItem();
    const ZListBoxItem *row = m_list->item(c);
    if (c < 0 || !row)
        return;

    // The entries are read again under the file's lock and rewritten, shifted up past the
    // deleted one, in one change: what another writer did meanwhile stays.
    const QString exec = row->getSubItemText(ExecColumn, 0);
    const QString icon = row->getSubItemText(IconValueColumn, 0);
    ZConfig(configPath(), true).commit([&](const ZConfig::Current &file, ZConfig::Batch &batch) {
        const int count = file.readNumEntry(AM, Icons, 0);
        QList<Entry> entries = entriesOf(file, count);
        const int gone = entryOfRow(entries, c, exec, icon);
        // Returning before any call on batch leaves the change empty, so the file keeps its
        // entries if the shortcut has gone or too few are left.
        if (count <= MinShortcuts || gone < 0)
            return;
        entries.removeAt(gone);
        writeEntries(entries, count, batch);
    });
    // Runs even when nothing was deleted, so the list shows what the file holds now.
    CargarBrowser();
}

void ZSettings::Reordenar()
{
    // -1 means that no row is picked; a value left from an earlier reorder would make the first
    // Select act as a release.
    pickedRow = -1;
    setState(Reorder);
}

void ZSettings::pickOrRelease()
{
    Ezx::runPendingEvents();
    const int r = m_list->currentItem();
    if (r < 0)
        return;
    // Select alternates: the first press picks the highlighted row, the next one releases it.
    // Neither writes the file; that waits for slot_cancel().
    if (pickedRow == -1) {
        ZListBoxItem *row = m_list->item(r);
        row->setPixmap(
            IconColumn, RowIcon::fit(dialogIcons().getIcon("gen_reorder_arrw_small", false)));
        // The mark is stored in the row and so moves with it. pickedRow only tells whether
        // something is picked and is not used to find the row.
        row->setSubItem(myListBox::PickedColumn, 0, QStringLiteral("Yes"));
        m_softKey->setText(ZSoftKey::LEFT, text(SettingsTexts, QStringLiteral("RELEASE")), 0);
        pickedRow = r;
        return;
    }
    // The picked row travels with the highlight; find it by its mark, since a click of the
    // mouse can move the highlight elsewhere.
    for (int i = 0; i < m_list->count(); ++i) {
        ZListBoxItem *row = m_list->item(i);
        if (row->getSubItemText(myListBox::PickedColumn, 0) != QLatin1String("Yes"))
            continue;
        // The arrow has replaced the row's own picture, so that is resolved again from the Icon
        // and Exec values kept in its columns.
        row->setPixmap(IconColumn,
            ResolveIcon(row->getSubItemText(IconValueColumn, 0), row->getSubItemText(ExecColumn, 0),
                dialogIcons()));
        row->setSubItem(myListBox::PickedColumn, 0, QStringLiteral("No"));
    }
    m_softKey->setText(ZSoftKey::LEFT, text(Common, QStringLiteral("MENU_SELECT")), 0);
    pickedRow = -1;
}

void ZSettings::commitOrder()
{
    // The rows' order over the entries as the file holds them under the lock: an entry another
    // writer removed meanwhile stays removed, one it added keeps its place after the rows.
    ZConfig(configPath(), true).commit([this](const ZConfig::Current &file, ZConfig::Batch &batch) {
        const int count = file.readNumEntry(AM, Icons, 0);
        const QList<Entry> entries = entriesOf(file, count);
        QList<bool> taken(entries.size(), false);
        QList<Entry> ordered;
        // With A, B, C in the file and rows C, A, B, the first row does not fit place 0, so the
        // search finds C at 2; A is then found at 0 and B at 1. A D added meanwhile is matched by
        // no row and follows them.
        for (int i = 0; i < m_list->count(); ++i) {
            const ZListBoxItem *row = m_list->item(i);
            const int at = entryOfRow(entries, i, row->getSubItemText(ExecColumn, 0),
                row->getSubItemText(IconValueColumn, 0), taken);
            if (at < 0)
                continue;
            // Keeps two rows with equal Exec and Icon from claiming the same entry, which would
            // duplicate one and lose the other.
            taken[at] = true;
            // The shown name is what the row has: a translated name is stored translated.
            ordered.append(
                { row->getSubItemText(NameColumn, 0), entries.at(at).exec, entries.at(at).icon });
        }
        for (int i = 0; i < entries.size(); ++i) {
            if (!taken.at(i))
                ordered.append(entries.at(i));
        }
        // Each entry read from the file is in ordered exactly once, so the count stays the same
        // and writeEntries() removes nothing.
        writeEntries(ordered, count, batch);
    });
}

void ZSettings::slot_cancel()
{
    if (editorState == Reorder) {
        // Must come before CargarBrowser() below: until it is written, the new order exists only
        // in the rows, which that call clears.
        commitOrder();
    } else if (editorState == Browser) {
        reject();
        return;
    }
    setState(Browser);
    CargarBrowser();
}

void ZSettings::accept()
{
    // Accepting acts as Select in the current state and does not close the editor by itself.
    brClicked();
}
