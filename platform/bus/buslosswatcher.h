#pragma once
// Tells when this process's session bus goes away (its daemon ended). The bus library hands the
// connection's own "Disconnected" signal (path /org/freedesktop/DBus/Local) to QtDBus like any
// other signal, so nothing is polled. A program of the phone ends with its bus.

#include <QObject>

class BusLossWatcher : public QObject
{
    Q_OBJECT
public:
    explicit BusLossWatcher(QObject *parent = nullptr);

Q_SIGNALS:
    // Once, when the session bus this process was connected to is gone.
    void lost();

private Q_SLOTS:
    void disconnected();

private:
    bool m_lost = false;
};
