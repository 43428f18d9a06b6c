#pragma once
// Ends the event loop on SIGINT or SIGTERM. The handler only writes to a pipe; the loop reads
// it and quits the application, so nothing unsafe runs inside the signal handler.

#include <QObject>

class QSocketNotifier;

namespace Sim {

class QuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

private:
    void signalled();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Sim
