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
const QString Settings = QStringLiteral("SETTINGS");
const QString Programs = QStringLiteral("PROGRAMS");
const QString AM = QStringLiteral("AM");
const QString Icons = QStringLiteral("Icons");

const RES_ICON_Reader &dialogIcons()
{
    static const RES_ICON_Reader reader;
    return reader;
}

QString configPath()
{
    return Ezx::devicePath(QLatin1String(Files::Config));
}

QString key(const char *name, int number)
{
    return QLatin1String(name) + QString::number(number);
}

bool shortcutMode()
{
    return editorMode == QLatin1String("Teclas");
}

} // namespace

ZSettings::ZSettings()
    : m_list(new myListBox(QLatin1String(AppLayout), this))
    , m_softKey(nullptr)
{
    editorState = Browser;
    m_list->sort(false);
    buildFrame(QStringLiteral("SCREEN"),
        shortcutMode() ? QStringLiteral("SHORTCUT") : QStringLiteral("BUTTONS"), m_list,
        [this] { brClicked(); });
    CargarBrowser();
    m_softKey = new ZSoftKey("CST_2A", this, this);
    CargarSoftKeys();
    setCSTWidget(m_softKey);
}

ZSettings::~ZSettings() = default;

void ZSettings::setState(const QString &state)
{
    editorState = state;
    CargarSoftKeys();
}

void ZSettings::CargarSoftKeys()
{
    m_softKey->setText(ZSoftKey::RIGHT,
        editorState == Reorder ? text(Settings, QStringLiteral("DONE"))
                               : text(Common, QStringLiteral("MENU_BACK")),
        0);
    m_softKey->setClickedSlot(ZSoftKey::RIGHT, this, [this] { slot_cancel(); });

    // Built anew each time; the old menu may be the one whose item is running this.
    if (m_menu)
        m_menu->deleteLater();
    if (shortcutMode() && editorState == Browser) {
        const QString menuText = text(Common, QStringLiteral("MENU_MENU"));
        m_menu = new ZOptionsMenu(QRect(), m_softKey, nullptr, 0, 54);
        m_menu->setItemSpacing(10);
        m_menu->insertItem(text(Settings, QStringLiteral("ADD")), nullptr, QPixmap(), true, 0, 0);
        m_menu->insertItem(
            text(Settings, QStringLiteral("DELETE")), nullptr, QPixmap(), true, 1, 1);
        m_menu->insertItem(text(Settings, QStringLiteral("REORDER"), QStringLiteral("Reorder")),
            nullptr, QPixmap(), true, 2, 2);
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
        shortcutCount = config.readNumEntry(AM, Icons, 0);
        for (int n = 1; n <= shortcutCount; ++n) {
            const QString exec = config.readEntry(Programs, key("Exec", n));
            const QString icon = config.readEntry(Programs, key("Icon", n));
            auto *row = new ZListBoxItem(m_list, QLatin1String(EntryLayout));
            row->setPixmap(IconColumn, ResolveIcon(icon, exec, dialogIcons()));
            row->appendSubItem(
                NameColumn, Language::translate(config.readEntry(Programs, key("Program", n))));
            row->appendSubItem(ExecColumn, exec);
            row->appendSubItem(IconValueColumn, icon);
            row->appendSubItem(myListBox::PickedColumn, QStringLiteral("No"));
            m_list->insertItem(row, n - 1, true);
        }
        return;
    }
    const QString group = QStringLiteral("BUTTONS");
    for (int n = 1; n <= Buttons.size(); ++n) {
        auto *row = new ZListBoxItem(m_list, QLatin1String(AppLayout));
        row->appendSubItem(NameColumn, text(Settings, Buttons[n - 1]));
        row->appendSubItem(NameColumn,
            Language::translate(config.readEntry(group, key("Program", n))), false,
            ResolveIcon(config.readEntry(group, key("Icon", n)),
                config.readEntry(group, key("Exec", n)), dialogIcons()));
        m_list->insertItem(row, n - 1, true);
    }
}

void ZSettings::CargarApps()
{
    m_list->clear();
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const RES_ICON_Reader reader;
    for (const RegistryApps::Listed &app : RegistryApps::listed(dump)) {
        QPixmap icon = reader.getIcon(app.icon, false);
        if (const QPixmap file = RowIcon::load(app.icon); !file.isNull())
            icon = file;
        auto *row = new ZListBoxItem(m_list, QLatin1String(AppLayout));
        row->setPixmap(IconColumn, RowIcon::fit(icon));
        row->appendSubItem(NameColumn, Language::translate(app.name));
        m_list->insertItem(row, -1, true);
    }
    m_list->sort(true);
    m_list->setCurrentItem(0);
}

void ZSettings::chooseApp(const QString &group, int number)
{
    const ZListBoxItem *row = m_list->item(m_list->currentItem());
    if (!row)
        return;
    const ZConfig dump(Ezx::devicePath(QLatin1String(Files::RegistryDump)), false);
    const auto chosen = RegistryApps::choose(dump, row->getSubItemText(NameColumn, 0, false));
    if (!chosen)
        return;
    ZConfig::Batch batch;
    batch.writeEntry(group, key("Exec", number), chosen->exec);
    batch.writeEntry(group, key("Program", number), chosen->program);
    batch.writeEntry(group, key("Icon", number), chosen->icon);
    if (group == Programs)
        batch.writeEntry(AM, Icons, number);
    ZConfig(configPath(), true).commit(batch);
}

void ZSettings::brClicked()
{
    CargarSoftKeys();
    if (editorState == AddApp) {
        chooseApp(Programs, shortcutCount + 1);
        setState(Browser);
        CargarBrowser();
    } else if (editorState == Reorder) {
        pickOrRelease();
    } else if (editorState == Browser) {
        if (shortcutMode())
            return;
        Ezx::runPendingEvents();
        const int row = m_list->currentItem();
        if (row < 0)
            return;
        CargarApps();
        editorState = Apps;
        buttonNumber = row + 1;
    } else if (editorState == Apps) {
        if (!shortcutMode())
            chooseApp(QStringLiteral("BUTTONS"), buttonNumber);
        setState(Browser);
        CargarBrowser();
        m_list->setCurrentItem(buttonNumber - 1);
    }
}

void ZSettings::AgregarApp()
{
    setState(AddApp);
    CargarApps();
}

void ZSettings::BorrarApp()
{
    const int n = ZConfig(configPath(), true).readNumEntry(AM, Icons, 0);
    if (n <= MinShortcuts) {
        ZMessageDlg refusal(text(Settings, QStringLiteral("ERROR1")),
            text(Settings, QStringLiteral("ERROR2")), ZMessageDlg::Information, 0, nullptr,
            "ZMessageDlg");
        refusal.exec();
        return;
    }
    // With no row highlighted there is nothing to delete (the loop below would drop the last).
    const int c = m_list->currentItem();
    if (c < 0 || c >= n)
        return;

    // The entries are read from a snapshot of the file and rewritten, shifted up past the
    // deleted one, in one change of the file.
    const QString snapshotPath = Ezx::devicePath(QLatin1String(Files::ConfigSnapshot));
    Ezx::Shell::run(QStringLiteral("cp %1 %2")
                        .arg(QLatin1String(Files::Config), QLatin1String(Files::ConfigSnapshot)));
    if (!QFileInfo(snapshotPath).isFile()) {
        qCWarning(lcSettings) << "cannot copy" << Files::Config << "to" << Files::ConfigSnapshot
                              << "- nothing deleted";
        return;
    }
    const ZConfig snapshot(snapshotPath, true);
    ZConfig::Batch batch;
    int s = 1;
    for (int i = 1; i <= n; ++i) {
        if (i - 1 == c)
            ++s;
        for (const char *name : { "Exec", "Program", "Icon" })
            batch.writeEntry(Programs, key(name, i), snapshot.readEntry(Programs, key(name, s)));
        ++s;
    }
    for (const char *name : { "Exec", "Program", "Icon" })
        batch.removeEntry(Programs, key(name, n));
    batch.writeEntry(AM, Icons, n - 1);
    ZConfig(configPath(), true).commit(batch);
    Ezx::Shell::run(QStringLiteral("rm %1").arg(QLatin1String(Files::ConfigSnapshot)));
    CargarBrowser();
}

void ZSettings::Reordenar()
{
    pickedRow = -1;
    setState(Reorder);
}

void ZSettings::pickOrRelease()
{
    Ezx::runPendingEvents();
    const int r = m_list->currentItem();
    if (r < 0)
        return;
    if (pickedRow == -1) {
        ZListBoxItem *row = m_list->item(r);
        row->setPixmap(
            IconColumn, RowIcon::fit(dialogIcons().getIcon("gen_reorder_arrw_small", false)));
        row->setSubItem(myListBox::PickedColumn, 0, QStringLiteral("Yes"));
        m_softKey->setText(ZSoftKey::LEFT, text(Settings, QStringLiteral("RELEASE")), 0);
        pickedRow = r;
        return;
    }
    // The picked row travels with the highlight; find it by its mark, since a click of the
    // mouse can move the highlight elsewhere.
    for (int i = 0; i < m_list->count(); ++i) {
        ZListBoxItem *row = m_list->item(i);
        if (row->getSubItemText(myListBox::PickedColumn, 0) != QLatin1String("Yes"))
            continue;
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
    ZConfig config(configPath(), true);
    const int n = qMin(config.readNumEntry(AM, Icons, 0), m_list->count());
    ZConfig::Batch batch;
    for (int i = 0; i < n; ++i) {
        const ZListBoxItem *row = m_list->item(i);
        // The shown name is what the row has: a translated name is stored translated.
        batch.writeEntry(Programs, key("Program", i + 1), row->getSubItemText(NameColumn, 0));
        batch.writeEntry(Programs, key("Exec", i + 1), row->getSubItemText(ExecColumn, 0));
        batch.writeEntry(Programs, key("Icon", i + 1), row->getSubItemText(IconValueColumn, 0));
    }
    config.commit(batch);
}

void ZSettings::slot_cancel()
{
    if (editorState == Reorder) {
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
    brClicked();
}
