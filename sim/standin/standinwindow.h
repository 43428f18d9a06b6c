#pragma once
// The stand-in program's screen: a platform application's main window with the page's name as
// its title, its icon and what the real program would do, and the soft keys of a platform
// application. The red key (hang up, cancel) and the right soft key end it, as they end a
// program on the phone; the last other key pressed shows, so one sees where keys went.

#include "standinpage.h"

#include "zkbmainwidget.h"

#include <QPixmap>

namespace Sim {

class StandInWindow : public ZKbMainWidget
{
    Q_OBJECT
public:
    explicit StandInWindow(const StandIn::Page &page, QWidget *parent = nullptr);
    ~StandInWindow() override;

Q_SIGNALS:
    // The user ended the program.
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Body;
    Body *m_body;
};

} // namespace Sim
