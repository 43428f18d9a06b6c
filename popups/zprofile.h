#pragma once
// The alert-profile popup: opened by the volume keys on the desktop, waits hidden until then.
// Closing it lets the desktop open the next dialer or profile popup.

#include "zpopup.h"

class zProfile : public ZPopup
{
    Q_OBJECT
public:
    // The language file is read when the list is set up, not kept.
    explicit zProfile(const QString &languageFile);

    void SetupProfile(const QString &languageFile);

public Q_SLOTS:
    void done(int result) override;
};
