#pragma once
// The wallpaper options: one row per setting of the wallpaper kind in use, each with its
// label and current value. A row opens its chooser (kind, interval, skin) or a picker (the
// changer's folder, the animation file); the rows are then built again from the file.

#include "mybasedlg.h"

#include <QString>

class ZListBox;

class ZWall : public MyBaseDlg
{
    Q_OBJECT
public:
    ZWall();
    ~ZWall() override;

    // The text after the last "/" of a path; empty when it has none.
    static QString BaseName(const QString &path);

public Q_SLOTS:
    void slot_cancel();
    void brClicked();
    void CargarItems();

protected:
    void accept() override;

private:
    void addRow(int index, const QString &labelKey, const QString &value);
    bool chooseKind();
    void chooseInterval();
    bool chooseSkin();
    void reloadAt(int row);

    ZListBox *m_list;
};
