#pragma once
// The platform's single-choice popup: a title, an optional text and a radio list. Confirming
// (centre key, or the left soft key) marks the highlighted row and ends exec() with 1; the
// cancel keys and the right soft key end it with 0.

#include "zpopup.h"

#include <QStringList>

class ZListBox;

class ZSingleSelectDlg : public ZPopup
{
    Q_OBJECT
public:
    ZSingleSelectDlg(const QString &title, const QString &text, QWidget *parent = nullptr,
        const char *name = nullptr, bool modal = true, int flags = 0, int classId = 0);
    ~ZSingleSelectDlg() override;

    // Adds one radio row per text, in order.
    void addItemsList(const QStringList &items);
    ZListBox *getListBox() const { return m_list; }
    // The marked row, -1 when none is.
    int getCheckedItemIndex() const;

public Q_SLOTS:
    // Marks the highlighted row and accepts.
    void confirm();

private:
    ZListBox *m_list;
};
