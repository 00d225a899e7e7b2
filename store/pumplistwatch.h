#pragma once

#include "pumpdatabase.h"

#include <QObject>
#include <QTimer>

#include <memory>

class PumpStore;

// Says when another workstation or instance may have stored or deleted a pump: on a server by the
// notification each change sends in its transaction, on a file by the file (or its folder, where
// the journal comes and goes) changing (see the store's backend). A burst of changes gives one signal.
class PumpListWatch : public QObject
{
    Q_OBJECT
public:
    // The server's notification channel; ASCII, as the driver drops other channel names.
    static const QString channel;

    explicit PumpListWatch(std::shared_ptr<PumpStore> store, QObject *parent = nullptr);

    // A change may have come: changed() follows shortly, once for a burst.
    void settle();

signals:
    void changed();
    // The server's session ended (the driver noticed on the listening socket); nothing is heard
    // until the next read connects again.
    void sessionLost();

private:
    PumpDatabase m_database;
    QTimer m_settle;
    // Gone before the handle it reads.
    std::unique_ptr<QObject> m_source;
};
