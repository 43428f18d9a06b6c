#include "znumpickerdlg.h"

#include "phonekeys.h"
#include "znummodule.h"

#include <QKeyEvent>

ZNumPickerDlg::ZNumPickerDlg(int digits, QWidget *parent, const char *name, int flags)
    : ZPopup(0, parent, name, true, flags, 0)
    , m_module(new ZNumModule(digits, this))
{
    setSoftkeyTextLeft(Ezx::KitText::Ok);
    setSoftkeyTextRight(Ezx::KitText::Cancel);
    insertChild(m_module);
}

ZNumPickerDlg::~ZNumPickerDlg() = default;

int ZNumPickerDlg::getNumValue() const
{
    return m_module->boundedValue();
}

void ZNumPickerDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Ezx::Keys::Select) {
        event->accept();
        accept();
        return;
    }
    // Keys sent to the popup itself while the field has no focus still reach the field.
    if (m_module->handleKey(event->key()))
        event->accept();
    else
        event->ignore();
}
