#pragma once

#include <QObject>
#include <QTimer>

class PumpDatabase;
class PumpListWatch;

// A server's pump list changes when a change's notification comes (sent in its transaction).
// Made and kept by watch.
class ServerListWatch : public QObject
{
    Q_OBJECT
public:
    ServerListWatch(PumpListWatch &watch, PumpDatabase &db);

private:
    // A connection's subscriptions end with it, so every (re)connect subscribes again.
    void subscribe();
    void onNotification(const QString &name);
    void checkSession();

    PumpListWatch &m_watch;
    PumpDatabase &m_database;
    QTimer m_sessionCheck;
    bool m_reconnect = false;
    bool m_lostSaid = false;
};
