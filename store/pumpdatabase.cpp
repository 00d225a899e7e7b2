#include "pumpdatabase.h"

#include "pumpstore.h"
#include "servererrortext.h"
#include "storebackend.h"
#include "storeschema.h"
#include "storetexts.h"

#include <QSqlError>
#include <QSqlQuery>

const QString PumpDatabase::connectionName = QStringLiteral("db");
const QString PumpDatabase::fileName = QStringLiteral("db.mdb");

PumpDatabase::PumpDatabase(std::shared_ptr<PumpStore> store) : m_store(std::move(store)) {}

PumpStore &PumpDatabase::store() const
{
    return *m_store;
}

const std::shared_ptr<PumpStore> &PumpDatabase::sharedStore() const
{
    return m_store;
}

const StoreBackend &PumpDatabase::backend() const
{
    return m_store->backend();
}

bool PumpDatabase::timeZoneKept() const
{
    return m_store->schema().timeZoneKept;
}

void PumpDatabase::open()
{
    const QString &name = m_store->connectionName();
    m_db = QSqlDatabase::database(name, false);
    if (!m_db.isValid())
        m_db = backend().addConnection(name);
}

bool PumpDatabase::fail(const QString &error)
{
    m_error = error;
    store().openChange().noteFailure(error);
    return false;
}

bool PumpDatabase::ensureOpen()
{
    if (!m_db.isValid())
        return fail(StoreTexts::notConnected);
    if (m_db.isOpen())
        return true;
    // The driver closed a session it found gone: a new one would run the rest outside the change.
    if (store().openChange().isOpen())
        return fail(linkLostText);
    PumpStore &store = *m_store;
    if (const QString reason = store.backend().refusalBeforeOpen(m_db); !reason.isEmpty())
        return fail(reason);
    if (!m_db.open())
        return fail(store.backend().errorText(m_db.lastError()));
    QString error;
    {
        // A file: open() succeeds even on garbage and the first statement tells. A server: its
        // lock waits are bounded from here on.
        QSqlQuery probe(m_db);
        if (!probe.exec(store.backend().afterConnect()))
            error = store.failureOf(probe.lastError());
    }
    if (error.isEmpty() && store.url().readOnly)
        requirePumpTables(m_db, store, &error);
    else if (error.isEmpty())
        createMissingTables(m_db, store, &error);
    if (!error.isEmpty()) {
        m_db.close();
        return fail(error);
    }
    emit store.events().opened();
    return true;
}

bool PumpDatabase::reconnectedAfterLoss()
{
    if (store().openChange().isOpen() || !sessionLost())
        return false;
    m_db.close();
    return ensureOpen();
}

bool PumpDatabase::sessionLost()
{
    return backend().sessionLost(m_db, m_store->answerSeconds());
}

bool PumpDatabase::requireTable(const QString &table)
{
    if (!ensureOpen())
        return false;
    if (store().schema().missingLogTables.contains(table))
        return fail(StoreTexts::missingTable(table));
    return true;
}

bool PumpDatabase::refuse(const QString &reason)
{
    return fail(reason);
}

QString PumpDatabase::lastError() const
{
    return m_error;
}

QString PumpDatabase::unusableReason()
{
    open();
    if (ensureOpen())
        return {};
    return backend().unusableText(m_db, m_error);
}

QSqlDatabase PumpDatabase::handle() const
{
    return m_db;
}
