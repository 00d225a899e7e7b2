#include "pumplistwatch.h"

#include "connectionevents.h"

#include <QFileInfo>

const QString PumpListWatch::channel = QStringLiteral("pump_changes");

namespace {
// Long enough to gather a save's journal and file writes into one re-read, short enough to feel live.
constexpr int settleMs = 250;
// Looks only at the connection's state, never at the network, so it costs nothing and never waits.
constexpr int sessionCheckMs = 2000;
} // namespace

PumpListWatch::PumpListWatch(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &PumpListWatch::changed);
    m_database.open();
    if (PumpDatabase::backend() == DatabaseUrl::Backend::Server) {
        connect(&ConnectionEvents::instance(), &ConnectionEvents::opened, this, &PumpListWatch::subscribe);
        connect(&m_sessionCheck, &QTimer::timeout, this, &PumpListWatch::checkSession);
        m_sessionCheck.start(sessionCheckMs);
        if (m_database.handle().isOpen())
            subscribe();
        return;
    }
    connect(&m_files, &QFileSystemWatcher::fileChanged, this, &PumpListWatch::watchFile);
    connect(&m_files, &QFileSystemWatcher::directoryChanged, this, &PumpListWatch::watchFile);
    const QFileInfo file(m_database.handle().databaseName());
    m_files.addPath(file.absolutePath());
    if (file.exists())
        m_files.addPath(file.absoluteFilePath());
}

void PumpListWatch::subscribe()
{
    QSqlDriver *driver = m_database.handle().driver();
    // A lost session may leave the old subscription listed although the new session has none.
    if (driver->subscribedToNotifications().contains(channel))
        driver->unsubscribeFromNotification(channel);
    driver->subscribeToNotification(channel);
    connect(driver, &QSqlDriver::notification, this, &PumpListWatch::onNotification, Qt::UniqueConnection);
    // Changes made while the session was gone sent their notifications to nobody.
    if (m_reconnect)
        settle();
    m_reconnect = true;
    m_lostSaid = false;
}

void PumpListWatch::checkSession()
{
    if (m_reconnect && !m_lostSaid && !m_database.handle().isOpen()) {
        m_lostSaid = true;
        emit sessionLost();
    }
}

void PumpListWatch::onNotification(const QString &name)
{
    if (name == channel)
        settle();
}

void PumpListWatch::watchFile()
{
    // A file replaced or created afresh drops out of the watch (or was never in it).
    const QString file = QFileInfo(m_database.handle().databaseName()).absoluteFilePath();
    if (!m_files.files().contains(file) && QFileInfo::exists(file))
        m_files.addPath(file);
    settle();
}

void PumpListWatch::settle()
{
    // Not restarted by each change, so that a long run of saves still shows as it goes.
    if (!m_settle.isActive())
        m_settle.start();
}
