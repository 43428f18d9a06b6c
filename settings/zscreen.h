#pragma once
// The screen options: a main page of nine rows and a shortcut-bar page of five. A row opens a
// choice that writes one key of group AM, opens the shortcut or button editor or the
// wallpaper options, runs the phone's theme setup, or turns to the shortcut-bar page. The
// desktop lays itself out anew once the dialog has closed.

#include "mybasedlg.h"

class ZListBox;
namespace ScreenChoices {
struct Choice;
}

class ZScreen : public MyBaseDlg
{
    Q_OBJECT
public:
    ZScreen();
    ~ZScreen() override;

public Q_SLOTS:
    void CargarBrowser();
    void brClicked();
    void slot_cancel();

protected:
    void accept() override;
    void cancelKey() override;

private:
    void choose(const ScreenChoices::Choice &choice);

    ZListBox *m_list;
};
