#pragma once
// The wallpaper changer's folder picker: Select writes a folder as AM/Wallpath: the highlighted
// folder, or on the ".." row or a file the folder shown (a file or ".." is never written). The
// centre key only walks.

#include "phonebrowser.h"

class ZBrowser2 : public PhoneBrowser
{
    Q_OBJECT
public:
    explicit ZBrowser2(const QString &startFolder);

public Q_SLOTS:
    void selected() override;

protected:
    bool takeFile(const QString &path) override;
};
