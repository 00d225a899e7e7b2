#pragma once

#include "connectionevents.h"
#include "databaseurl.h"
#include "openchange.h"
#include "pendingwrites.h"
#include "storeschema.h"

#include <QString>

#include <atomic>
#include <memory>

class QSqlError;
class StoreBackend;

// The database the program works on, made from the chosen URL by app/ and handed down to every
// part that works on it: its backend (the one place that knows whether it is a file or a
// server), what the first connect learnt of its tables and the state of its shared connection
// (the change open on it, its reconnects). Every handle (PumpDatabase) works on the store it was
// made on.
class PumpStore
{
public:
    explicit PumpStore(const DatabaseUrl &url = {});
    // The same database for work on another thread (StoreThread), on a connection of its own named
    // connectionName: its own change, held writes and connect findings; damage found by either
    // store is known to both.
    std::shared_ptr<PumpStore> forWork(const QString &connectionName) const;
    ~PumpStore();
    PumpStore(const PumpStore &) = delete;
    PumpStore &operator=(const PumpStore &) = delete;

    const DatabaseUrl &url() const;
    // The connection the store's handles share.
    const QString &connectionName() const;
    const StoreBackend &backend() const;
    SchemaFacts &schema();
    // The change open on the store's shared connection.
    OpenChange &openChange();
    // The open change's writes that wait for its next message.
    PendingWrites &pendingWrites();
    ConnectionEvents &events();

    // The user's words for a failed statement. A failure that says the store is damaged is noted:
    // every later write could spread the damage, so nothing more is written to it in this run,
    // not even the log line of the failure.
    QString failureOf(const QSqlError &error);
    bool damaged() const;

    // How long a server statement's answer is waited for (AnswerBound): longer while a LongWork
    // on this store, or on another store of the same database, is alive.
    int answerSeconds() const;
    // While alive, statements may take longer (a copy of a whole file sends large batches).
    class LongWork
    {
    public:
        explicit LongWork(const PumpStore &store);
        ~LongWork();
        LongWork(const LongWork &) = delete;
        LongWork &operator=(const LongWork &) = delete;

    private:
        std::shared_ptr<std::atomic<int>> m_longWorks;
    };

private:
    DatabaseUrl m_url;
    QString m_connectionName;
    std::unique_ptr<StoreBackend> m_backend;
    SchemaFacts m_schema;
    OpenChange m_openChange;
    PendingWrites m_pendingWrites;
    ConnectionEvents m_events;
    std::shared_ptr<std::atomic<bool>> m_damaged = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> m_longWorks = std::make_shared<std::atomic<int>>(0);
};
