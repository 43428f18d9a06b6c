/*
 * Shows one of two lists of screen options and acts on the chosen row. The global
 * screenOptionsPage selects the list: CargarBrowser() builds the rows from pageRows(), and
 * brClicked() decodes the clicked index with the same function, so rows and actions stay in step.
 * Rows known to ScreenChoices go to choose(), which writes one setting; the others open a dialog,
 * start a program or turn the page.
 */
#include "zscreen.h"
#include "pendingevents.h"
#include "settingslog.h"

#include "configfiles.h"
#include "devicepath.h"
#include "globals.h"
#include "screenchoices.h"
#include "shell.h"
#include "zconfig.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "zsettings.h"
#include "zsingleselectdlg.h"
#include "zwall.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace {

constexpr char RowLayout[] = "%I%M";
constexpr char ThemeSetup[] = "/usr/SYSqtapp/systemsetup/themesetup";

// The rows of each page, by their label keys in group SCREEN.
const QStringList MainPage
    = { "SKIN", "WALL", "ICONBAR", "BUTTONS", "MENU", "SYSINFO", "NOTES", "DATE", "CLOCK" };
const QStringList BarPage = { "SHORTCUT", "BARSTYLE", "BARPOSITION", "ICONTEXT", "CENTERKEY" };
// Index of "ICONBAR" in MainPage, counted from 0; it must follow if the rows are moved.
constexpr int IconBarRow = 2;

const QString Screen = QStringLiteral("SCREEN");

const QStringList &pageRows()
{
    return screenOptionsPage == 1 ? BarPage : MainPage;
}

void openEditor(const QString &mode)
{
    // Set before the editor is constructed, because the ZSettings constructor reads this global to
    // pick its title and rows.
    editorMode = mode;
    ZSettings editor;
    editor.exec();
}

} // namespace

ZScreen::ZScreen()
    : m_list(new ZListBox(QLatin1String(RowLayout), this))
{
    buildFrame(Screen, QStringLiteral("SCREEN"), m_list, [this] { brClicked(); });
    // The page number is a global, so it is reset before CargarBrowser() reads it.
    screenOptionsPage = 0;
    CargarBrowser();
    buildSoftKeys([this] { brClicked(); }, [this] { slot_cancel(); });
}

ZScreen::~ZScreen() = default;

void ZScreen::CargarBrowser()
{
    // The bar's own page is titled after it.
    setMainWidgetTitle(text(
        Screen, screenOptionsPage == 1 ? QStringLiteral("ICONBAR") : QStringLiteral("SCREEN")));
    m_list->clear();
    const QStringList &rows = pageRows();
    for (int i = 0; i < rows.size(); ++i) {
        auto *row = new ZListBoxItem(m_list, QLatin1String(RowLayout));
        row->appendSubItem(1, text(Screen, rows[i]));
        m_list->insertItem(row, i, true);
    }
}

void ZScreen::brClicked()
{
    Ezx::runPendingEvents();
    const int index = m_list->currentItem();
    const QStringList &rows = pageRows();
    if (index < 0 || index >= rows.size())
        return;
    const QString row = rows[index];
    // A null result means the row is not a plain choice and is matched by its key below; a key
    // matched nowhere does nothing.
    if (const ScreenChoices::Choice *choice = ScreenChoices::forRow(row)) {
        choose(*choice);
    } else if (row == QLatin1String("SKIN")) {
        // The theme setup runs in front and the dialog waits for it, as on the phone.
        const int status = Ezx::Shell::run(QLatin1String(ThemeSetup));
        qCDebug(lcSettings) << "theme setup ended with" << status;
        Ezx::runPendingEvents();
    } else if (row == QLatin1String("WALL")) {
        editorMode = QStringLiteral("Teclas");
        ZWall wall;
        wall.exec();
    } else if (row == QLatin1String("ICONBAR")) {
        screenOptionsPage = 1;
        CargarBrowser();
    } else if (row == QLatin1String("BUTTONS")) {
        openEditor(QStringLiteral("Botones"));
    } else if (row == QLatin1String("SHORTCUT")) {
        openEditor(QStringLiteral("Teclas"));
    }
}

void ZScreen::slot_cancel()
{
    // Back on the bar page only turns to the main page; a second Back closes the dialog.
    if (screenOptionsPage == 1) {
        screenOptionsPage = 0;
        CargarBrowser();
        // Back where the user came from.
        m_list->setCurrentItem(IconBarRow);
        return;
    }
    reject();
}

void ZScreen::accept()
{
    // The base accept() is not called, so accepting acts on the highlighted row and leaves the
    // dialog open.
    brClicked();
}

void ZScreen::cancelKey()
{
    slot_cancel();
}

void ZScreen::choose(const ScreenChoices::Choice &choice)
{
    ZConfig config(Settings::configPath(), true);
    // A numeric setting is turned into text, so 2 becomes "2" and preselected() gets a string in
    // both cases.
    const QString stored = choice.numeric
        ? QString::number(Settings::readNumber(config, choice.setting))
        : Settings::read(config, choice.setting);

    QStringList texts;
    for (const ScreenChoices::Option &option : choice.options)
        texts << text(Screen, QLatin1String(option.textKey), QLatin1String(option.textDefault));
    ZSingleSelectDlg dialog(text(Screen, QLatin1String(choice.titleKey)), QString(), nullptr,
        "ZSingleSelectDlg", true, 0, 0);
    dialog.addItemsList(texts);
    ZListBox *list = dialog.getListBox();
    const int checked = ScreenChoices::preselected(choice, stored);
    if (checked >= 0) {
        list->checkItem(checked, true);
        list->setCurrentItem(checked);
    }
    // Any result but 1 leaves the stored value untouched.
    if (dialog.exec() != 1)
        return;
    // Dialog rows stand in the order of choice.options, so checked row i means options[i]. With no
    // row checked, nothing is written.
    for (int i = 0; i < choice.options.size(); ++i) {
        if (!list->itemChecked(i))
            continue;
        const QString value = QLatin1String(choice.options[i].value);
        if (choice.numeric)
            Settings::write(config, choice.setting, value.toInt());
        else
            Settings::write(config, choice.setting, value);
        return;
    }
}
