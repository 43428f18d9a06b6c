#pragma once
// The dialer popup: opened by a digit key on the desktop, waits hidden until then.

#include "zpopup.h"

class zCalls : public ZPopup
{
    Q_OBJECT
public:
    // The language file is read when the dialer is set up, not kept.
    explicit zCalls(const QString &languageFile);
};
