#include "pumpstore.h"

#include "storebackend.h"

#include <QSqlError>

PumpStore::PumpStore(const DatabaseUrl &url) : m_url(url), m_backend(makeStoreBackend(url)) {}

PumpStore::~PumpStore() = default;

const DatabaseUrl &PumpStore::url() const
{
    return m_url;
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
        m_damaged = true;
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
    return m_damaged;
}

// The store new handles are made on, until the program passes its store down to every handle.
static std::shared_ptr<PumpStore> chosen;

std::shared_ptr<PumpStore> PumpStore::sharedInUse()
{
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
