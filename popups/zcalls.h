#pragma once
// The dialer popup: opened by a digit key on the desktop, waits hidden until then. Closing it
// lets the desktop open the next dialer or profile popup.

#include "zpopup.h"

class zCalls : public ZPopup
{
    Q_OBJECT
public:
    // The language file is read when the dialer is set up, not kept.
    explicit zCalls(const QString &languageFile);

    void SetupDialer(const QString &languageFile);
    // The key that opened the dialer starts the number.
    void SetFirstDigit(const QString &first);
    QString dialedNumber() const { return m_number; }

public Q_SLOTS:
    void done(int result) override;

private:
    QString m_number;
};
