#pragma once
// The demo phone's call screen, shown while a call the dialer placed lasts. It follows the
// simulator's call state (InCall of the phone state): "ezxphone call end" ends it as the
// other side hanging up would, and the hang-up key (or the right soft key) ends the call.

#include "zkbmainwidget.h"

class QLabel;

namespace Sim {

class CallScreen : public ZKbMainWidget
{
    Q_OBJECT
public:
    explicit CallScreen(const QString &number, QWidget *parent = nullptr);
    ~CallScreen() override;

    // "Calling 555 1234": what the screen says for a number.
    static QString callingText(const QString &number);

public Q_SLOTS:
    // Hangs up: the call state goes back to no call, and the screen ends.
    void hangUp();

Q_SIGNALS:
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void stateChanged();

    bool m_ended = false;
};

} // namespace Sim
