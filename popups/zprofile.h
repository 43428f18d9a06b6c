#pragma once
// The alert-profile popup: opened by the volume keys on the desktop, waits hidden until then.

#include "zpopup.h"

class zProfile : public ZPopup
{
    Q_OBJECT
public:
    // The language file is read when the list is set up, not kept.
    explicit zProfile(const QString &languageFile);
};
