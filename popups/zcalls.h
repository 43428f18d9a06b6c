#pragma once
// The dialer popup: opened by a digit key on the desktop, waits hidden until then. It shows the
// number being typed, calls it with the call key and recognises the two service codes as they
// are typed. It tells the desktop when it closes and which service code was typed.

#include "zpopup.h"

class zCalls : public ZPopup
{
    Q_OBJECT
public:
    // The language file is read when the dialer is set up, not kept.
    explicit zCalls(const QString &languageFile);

    // Title, soft keys, and the number's font and colour from the theme.
    void SetupDialer(const QString &languageFile);
    // The key that opened the dialer starts the number.
    void SetFirstDigit(const QString &first);
    // The number typed so far; one for all dialers, kept until the next opening.
    static QString dialedNumber();

public Q_SLOTS:
    // Calls the number, then closes.
    void accept() override;

Q_SIGNALS:
    // Every way out: the next popup may open.
    void closed();
    // A service code was typed; the dialer has closed. The desktop shows what the code asks for
    // once the dialer's key and its modal run have returned (connect it queued).
    void imeiAsked();
    void versionsAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Every way out (the keys, the soft keys, the mouse, a service code) hides the popup.
    void hideEvent(QHideEvent *event) override;

private:
    void showNumber();
    void checkServiceCodes();
};
