/*
 * Lists the alert styles and turns a chosen row into the active style. One table ties each row's
 * icon and text to its style value, and both lookups go through it, so the order on screen and the
 * style numbers need not agree. SetupProfile() marks the row of the current style; a choice writes
 * the style and then closes, and hideEvent() is what reports the closing.
 */
#include "zprofile.h"

#include "pendingevents.h"
#include "res_icon_reader.h"
#include "setuputility.h"
#include "zconfig.h"
#include "zlistbox.h"
#include "zlistboxitem.h"

#include <QCoreApplication>
#include <QHideEvent>

namespace {

struct Row
{
    const char *icon;
    const char *text; // key of the group ALERT
    int style;
};

// The order here is the order on screen: SetupProfile() inserts by index and styleOfRow() reads by
// the same index. A line can be added or moved without touching the lookups, since RowCount
// follows the table.
constexpr Row Rows[] = {
    { "alert_ring_idle8", "RING", ALERT_STYLE_RING },
    { "alert_vibrate_idle8", "VIB", ALERT_STYLE_VIBRATE },
    { "alert_silent_idle8", "SILENT", ALERT_STYLE_SILENT },
    { "alert_ring_n_vib_idle8", "RING_VIB", ALERT_STYLE_RING_AND_VIB },
    { "alert_vib_then_ring_idle8", "VIB_RING", ALERT_STYLE_VIB_THEN_RING },
};
constexpr int RowCount = int(std::size(Rows));

} // namespace

zProfile::zProfile(const QString &languageFile)
    : ZPopup(0, nullptr, nullptr, true, 0, 0)
{
    Q_UNUSED(languageFile);
}

int zProfile::rowOfStyle(int style)
{
    for (int row = 0; row < RowCount; ++row) {
        if (Rows[row].style == style)
            return row;
    }
    return -1;
}

int zProfile::styleOfRow(int row)
{
    return row >= 0 && row < RowCount ? Rows[row].style : -1;
}

void zProfile::SetupProfile(const QString &languageFile)
{
    const ZConfig texts(languageFile, false);
    // The ring style stands if the call below leaves the variable untouched.
    ENUM_ALERT_STYLE current = ALERT_STYLE_RING;
    SETUP_Utility::getAlertStyle(current);

    setSoftkeyTextLeft(texts.readEntry(QStringLiteral("COMMON"), QStringLiteral("MENU_SELECT")));
    setSoftkeyTextRight(texts.readEntry(QStringLiteral("COMMON"), QStringLiteral("MENU_CANCEL")));
    setTitleIcon(QStringLiteral("action_required_pop"));
    setTitle(texts.readEntry(QStringLiteral("ALERT"), QStringLiteral("TITLE")));

    delete m_list; // set up twice: the last list counts
    m_list = new ZListBox(QStringLiteral("%R%I%M"), this, 0, 40);
    const RES_ICON_Reader icons;
    for (int index = 0; index < RowCount; ++index) {
        auto *item = new ZListBoxItem(m_list, QStringLiteral("%R%I20%M"));
        item->setPixmap(1, icons.getIcon(Rows[index].icon, false));
        item->appendSubItem(
            2, texts.readEntry(QStringLiteral("ALERT"), QLatin1String(Rows[index].text)));
        m_list->insertItem(item, index, true);
    }
    // A style that is not in the table gives -1, and then no row is checked or highlighted here.
    if (const int row = rowOfStyle(current); row >= 0) {
        m_list->checkItem(row, true);
        m_list->setCurrentItem(row);
    }
    insertChild(m_list, 0);
    connect(m_list, &ZListBox::returnPressed, this, &zProfile::brClicked);
}

void zProfile::brClicked()
{
    Ezx::runPendingEvents(Ezx::PendingEvents::NoUserInput);
    // Without a list or a highlighted row this is -1: nothing is written, but the popup still
    // closes.
    const int style = styleOfRow(m_list ? m_list->currentItem() : -1);
    if (style >= 0)
        SETUP_Utility::setActiveAlertStyle(ENUM_ALERT_STYLE(style));
    reject();
}

void zProfile::accept()
{
    brClicked();
}

void zProfile::hideEvent(QHideEvent *event)
{
    // The signal hangs on hiding, not on reject(), so a popup hidden by other code reports it too.
    ZPopup::hideEvent(event);
    Q_EMIT closed();
}
