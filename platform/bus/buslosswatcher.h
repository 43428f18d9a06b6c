#pragma once
// Tells when this process's session bus goes away (its daemon ended), which Qt reports to no one:
// the connection is looked at a few times a second. A program of the phone ends with its bus.

#include <QObject>
#include <QTimer>

class BusLossWatcher : public QObject
{
    Q_OBJECT
public:
    explicit BusLossWatcher(QObject *parent = nullptr);

Q_SIGNALS:
    // Once, when the session bus this process was connected to is gone.
    void lost();

private:
    void look();

    QTimer m_timer;
    bool m_connected = false;
};
