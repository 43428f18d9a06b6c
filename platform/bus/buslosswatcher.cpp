#include "buslosswatcher.h"

#include <QDBusConnection>

namespace {

constexpr int LookMs = 250;

} // namespace

BusLossWatcher::BusLossWatcher(QObject *parent)
    : QObject(parent)
    , m_connected(QDBusConnection::sessionBus().isConnected())
{
    connect(&m_timer, &QTimer::timeout, this, &BusLossWatcher::look);
    m_timer.start(LookMs);
}

void BusLossWatcher::look()
{
    const bool connected = QDBusConnection::sessionBus().isConnected();
    if (m_connected && !connected) {
        m_timer.stop();
        Q_EMIT lost();
    }
    m_connected = m_connected || connected;
}
