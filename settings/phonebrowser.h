#pragma once
// What the two wallpaper pickers share: a list of the phone's folders and files, walked with
// the centre key (".." goes up). Choosing is each picker's own: the folder picker writes the
// highlighted row's path, the animation picker a file's. Either writes its key and closes.

#include "mybasedlg.h"
#include "settingkeys.h"

#include <QString>

class ZListBox;

class PhoneBrowser : public MyBaseDlg
{
    Q_OBJECT
public:
    // Titled with the WALL text of the setting it chooses.
    PhoneBrowser(const QString &startFolder, const QString &titleKey);
    ~PhoneBrowser() override;

    QString folder() const { return currentFolder; }

public Q_SLOTS:
    void CargarBrowser(const QString &folder);
    void brClicked();
    void slot_cancel();
    virtual void selected() = 0;

protected:
    void accept() override;
    // The highlighted row's name, empty when no row is highlighted.
    QString currentName() const;
    // Opens the highlighted row; a file the picker takes is chosen instead (true when so).
    void open();
    virtual bool takeFile(const QString &path) = 0;
    // Writes the setting and closes the picker.
    void choose(const Settings::Key &key, const QString &value);

    QString currentFolder;
    ZListBox *m_list;
};
