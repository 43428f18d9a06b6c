#pragma once
// The animation picker: the centre key or Select on a file writes its full path as
// AM/AnimationImage and closes; on a folder they open it.

#include "phonebrowser.h"

class ZBrowser3 : public PhoneBrowser
{
    Q_OBJECT
public:
    explicit ZBrowser3(const QString &startFolder);

public Q_SLOTS:
    void selected() override;

protected:
    bool takeFile(const QString &path) override;
};
