#pragma once
// The wallpaper changer's folder picker: Select writes the highlighted row's path as
// AM/Wallpath, whatever the row is; the centre key only walks.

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
