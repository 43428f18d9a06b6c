#pragma once
// The shortcut and button editor. In mode "Teclas" it edits the desktop's shortcuts (group
// PROGRAMS, AM/Icons of them): add an application, delete one, reorder them. In mode "Botones"
// it binds an application to each of the eight hardware buttons (group BUTTONS). The view it
// shows is editorState; Back leaves a view, the cancel keys leave the editor at once.
//
// Changes that rewrite several entries (a delete, a new order) reach the file as one change.

#include "mybasedlg.h"

#include <QPointer>

class myListBox;
class ZOptionsMenu;
class ZSoftKey;

class ZSettings : public MyBaseDlg
{
    Q_OBJECT
public:
    ZSettings();
    ~ZSettings() override;

public Q_SLOTS:
    void slot_cancel();
    void brClicked();
    void CargarBrowser();
    void CargarApps();
    void CargarSoftKeys();
    void AgregarApp();
    void BorrarApp();
    void Reordenar();

protected:
    void accept() override;

private:
    void pickOrRelease();
    void commitOrder();
    void chooseApp(const QString &group, int number);
    void setState(const QString &state);

    int pickedRow = -1;
    myListBox *m_list;
    ZSoftKey *m_softKey;
    QPointer<ZOptionsMenu> m_menu;
};
