#pragma once
// The alert-profile popup: opened by the volume keys on the desktop, waits hidden until then.
// It lists the phone's five alert styles with the current one marked; choosing a row makes it
// the active style. It tells the desktop when it closes, by every way out.

#include "zpopup.h"

class ZListBox;
class ZListBoxItem;

class zProfile : public ZPopup
{
    Q_OBJECT
public:
    // The language file is read when the list is set up, not kept.
    explicit zProfile(const QString &languageFile);

    void SetupProfile(const QString &languageFile);

    // The list's rows are in a fixed order that differs from the style values: the row of a
    // style, -1 for a value outside 0-4, and the style of a row, -1 for no row.
    static int rowOfStyle(int style);
    static int styleOfRow(int row);

    ZListBox *list() const { return m_list; }

public Q_SLOTS:
    // Sets the highlighted row's style and closes.
    void brClicked();
    void accept() override;

Q_SIGNALS:
    // The next popup may open.
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    ZListBox *m_list = nullptr;
};
