/*
 * Puts a radio list into the popup and leads both ways of choosing, the list's returnPressed and
 * the left soft key, to confirm(). Moving through the rows marks nothing here, so the checked
 * index is meant to be read after the popup has accepted.
 */
#include "zsingleselectdlg.h"

#include "zlistbox.h"
#include "zlistboxitem.h"

namespace {
constexpr char RowLayout[] = "%R%M";
}

ZSingleSelectDlg::ZSingleSelectDlg(const QString &title, const QString &text, QWidget *parent,
    const char *name, bool modal, int flags, int classId)
    : ZPopup(0, parent, name, modal, flags, classId)
    , m_list(new ZListBox(QLatin1String(RowLayout), this))
{
    setTitle(title);
    setInstructText(text);
    setSoftkeyTextLeft(Ezx::KitText::Select);
    setSoftkeyTextRight(Ezx::KitText::Cancel);
    insertChild(m_list);
    connect(m_list, &ZListBox::returnPressed, this, &ZSingleSelectDlg::confirm);
    // This receiver keeps ZPopup from accepting by itself before the row is marked.
    connect(this, &ZPopup::leftSoftkeyClicked, this, &ZSingleSelectDlg::confirm);
}

ZSingleSelectDlg::~ZSingleSelectDlg() = default;

void ZSingleSelectDlg::addItemsList(const QStringList &items)
{
    for (const QString &text : items) {
        auto *row = new ZListBoxItem(m_list, QLatin1String(RowLayout));
        row->appendSubItem(1, text);
        m_list->insertItem(row);
    }
}

int ZSingleSelectDlg::getCheckedItemIndex() const
{
    return m_list->checkedItem();
}

void ZSingleSelectDlg::confirm()
{
    if (m_list->currentItem() >= 0)
        m_list->checkItem(m_list->currentItem(), true);
    // Accepts even without a current row, so a result of 1 may come with no row marked.
    accept();
}
