#pragma once
// The desktop's own application main menu: a full-screen dialog over the registry dump.

#include "mybasedlg.h"

#include <QString>

class MyMenu : public MyBaseDlg
{
    Q_OBJECT
public:
    // The menu always opens at the main menu; the name is the caller's and is not used.
    explicit MyMenu(const QString &name);
};
