#include "buslosswatcher.h"

#include <QDBusConnection>

namespace {

// What libdbus sends to a connection of its own when it is cut off.
constexpr char LocalPath[] = "/org/freedesktop/DBus/Local";
constexpr char LocalInterface[] = "org.freedesktop.DBus.Local";
constexpr char Disconnected[] = "Disconnected";

} // namespace

BusLossWatcher::BusLossWatcher(QObject *parent)
    : QObject(parent)
{
    QDBusConnection::sessionBus().connect(QString(), QLatin1String(LocalPath),
        QLatin1String(LocalInterface), QLatin1String(Disconnected), this, SLOT(disconnected()));
}

void BusLossWatcher::disconnected()
{
    if (m_lost)
        return;
    m_lost = true;
    Q_EMIT lost();
}
