#pragma once
// The platform's number popup: a title and one number field (getNumModule()). The centre key
// or the left soft key ends exec() with 1; getNumValue() is then the chosen number, kept
// within the field's minimum and maximum.

#include "zpopup.h"

class ZNumModule;

class ZNumPickerDlg : public ZPopup
{
    Q_OBJECT
public:
    // digits: how many digits can be typed (at most 9).
    explicit ZNumPickerDlg(
        int digits = 9, QWidget *parent = nullptr, const char *name = nullptr, int flags = 0);
    ~ZNumPickerDlg() override;

    ZNumModule *getNumModule() const { return m_module; }
    int getNumValue() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ZNumModule *m_module;
};
