#pragma once

#include "pumpdatabase.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSqlDriver>
#include <QTimer>

// Says when another workstation or instance may have stored or deleted a pump: on a server by the
// notification each change sends in its transaction, on a file by the file (or its folder, where
// the journal comes and goes) changing. A burst of changes gives one signal.
class PumpListWatch : public QObject
{
    Q_OBJECT
public:
    // The server's notification channel; ASCII, as the driver drops other channel names.
    static const QString channel;

    explicit PumpListWatch(QObject *parent = nullptr);

signals:
    void changed();
    // The server's session ended (the driver noticed on the listening socket); nothing is heard
    // until the next read connects again.
    void sessionLost();

private:
    // A connection's subscriptions end with it, so every (re)connect subscribes again.
    void subscribe();
    void onNotification(const QString &name);
    void watchFile();
    void settle();
    void checkSession();

    PumpDatabase m_database;
    QFileSystemWatcher m_files;
    QTimer m_settle;
    QTimer m_sessionCheck;
    bool m_reconnect = false;
    bool m_lostSaid = false;
};
