#include "pumpstore.h"

#include "pumpdatabase.h"
#include "storebackend.h"

#include <QSqlError>

PumpStore::PumpStore(const DatabaseUrl &url)
    : m_url(url), m_connectionName(PumpDatabase::connectionName), m_backend(makeStoreBackend(url))
{
}

std::shared_ptr<PumpStore> PumpStore::forWork(const QString &connectionName) const
{
    auto work = std::make_shared<PumpStore>(m_url);
    work->m_connectionName = connectionName;
    work->m_damaged = m_damaged;
    return work;
}

PumpStore::~PumpStore() = default;

const DatabaseUrl &PumpStore::url() const
{
    return m_url;
}

const QString &PumpStore::connectionName() const
{
    return m_connectionName;
}

const StoreBackend &PumpStore::backend() const
{
    return *m_backend;
}

SchemaFacts &PumpStore::schema()
{
    return m_schema;
}

QString PumpStore::failureOf(const QSqlError &error)
{
    if (m_backend->damaged(error))
        *m_damaged = true;
    return m_backend->errorText(error);
}

OpenChange &PumpStore::openChange()
{
    return m_openChange;
}

PendingWrites &PumpStore::pendingWrites()
{
    return m_pendingWrites;
}

ConnectionEvents &PumpStore::events()
{
    return m_events;
}

bool PumpStore::damaged() const
{
    return *m_damaged;
}

// The store new handles are made on, until the program passes its store down to every handle.
static std::shared_ptr<PumpStore> chosen;

// A work thread's own (StoreThread); null elsewhere.
static thread_local std::shared_ptr<PumpStore> working;

std::shared_ptr<PumpStore> PumpStore::sharedInUse()
{
    if (working)
        return working;
    if (!chosen)
        chosen = std::make_shared<PumpStore>();
    return chosen;
}

PumpStore &PumpStore::inUse()
{
    return *sharedInUse();
}

void PumpStore::use(const DatabaseUrl &url)
{
    chosen = std::make_shared<PumpStore>(url);
}

void PumpStore::useOnThisThread(std::shared_ptr<PumpStore> store)
{
    working = std::move(store);
}
