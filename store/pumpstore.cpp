#include "pumpstore.h"

#include "answerbound.h"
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
    work->m_longWorks = m_longWorks;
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

int PumpStore::answerSeconds() const
{
    return AnswerBound::limitSeconds(*m_longWorks > 0);
}

PumpStore::LongWork::LongWork(const PumpStore &store) : m_longWorks(store.m_longWorks)
{
    ++*m_longWorks;
}

PumpStore::LongWork::~LongWork()
{
    --*m_longWorks;
}
