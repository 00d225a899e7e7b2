#include "serverlistwatch.h"

#include "pumplistwatch.h"
#include "pumpstore.h"

#include <QSqlDriver>

namespace {
// Looks only at the connection's state, never at the network, so it costs nothing and never waits.
constexpr int sessionCheckMs = 2000;
} // namespace

ServerListWatch::ServerListWatch(PumpListWatch &watch, PumpDatabase &db) : m_watch(watch), m_database(db)
{
    connect(&m_database.store().events(), &ConnectionEvents::opened, this, &ServerListWatch::subscribe);
    connect(&m_sessionCheck, &QTimer::timeout, this, &ServerListWatch::checkSession);
    m_sessionCheck.start(sessionCheckMs);
    if (m_database.handle().isOpen())
        subscribe();
}

void ServerListWatch::subscribe()
{
    QSqlDriver *driver = m_database.handle().driver();
    // A lost session may leave the old subscription listed although the new session has none.
    if (driver->subscribedToNotifications().contains(PumpListWatch::channel))
        driver->unsubscribeFromNotification(PumpListWatch::channel);
    driver->subscribeToNotification(PumpListWatch::channel);
    connect(driver, &QSqlDriver::notification, this, &ServerListWatch::onNotification, Qt::UniqueConnection);
    // Changes made while the session was gone sent their notifications to nobody.
    if (m_reconnect)
        m_watch.settle();
    m_reconnect = true;
    m_lostSaid = false;
}

void ServerListWatch::checkSession()
{
    if (m_reconnect && !m_lostSaid && !m_database.handle().isOpen()) {
        m_lostSaid = true;
        emit m_watch.sessionLost();
    }
}

void ServerListWatch::onNotification(const QString &name)
{
    if (name == PumpListWatch::channel)
        m_watch.settle();
}
