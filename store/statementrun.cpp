#include "pumpdatabase.h"

#include "answerbound.h"
#include "inlinedstatement.h"
#include "pumpstore.h"
#include "storebackend.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

// Runs a statement once on store, its values as the backend takes them, and gives it up when the
// server's answer does not come in time: *unanswered then says so.
static bool run(const PumpStore &store, QSqlQuery &query, const QString &statement, const QVariantList &values,
                bool *unanswered)
{
    const AnswerBound bound(query.driver()->handle(), store.answerSeconds());
    const bool done = store.backend().run(query, statement, values);
    *unanswered = bound.expired();
    return done;
}

QString PumpDatabase::unansweredText() const
{
    return AnswerBound::unansweredText(m_store->answerSeconds());
}

bool PumpDatabase::writesWait() const
{
    return backend().roundTrips() && m_store->openChange().isOpen();
}

bool PumpDatabase::sendPending(const QString &last)
{
    PendingWrites &pending = m_store->pendingWrites();
    if (pending.isEmpty() && last.isEmpty())
        return true;
    if (!ensureOpen())
        return false;
    return runMessage(pending.takeWith(last));
}

bool PumpDatabase::runMessage(const QString &statements)
{
    const AnswerBound bound(m_db.driver()->handle(), m_store->answerSeconds());
    QSqlError error;
    if (backend().runMessage(m_db, statements, &error))
        return true;
    return fail(bound.expired() ? unansweredText() : store().failureOf(error));
}

std::unique_ptr<QSqlQuery> PumpDatabase::query(const QString &statement, const QVariantList &values)
{
    if (!ensureOpen())
        return nullptr;
    // A read sees the change's writes before it.
    if (!sendPending())
        return nullptr;
    auto query = std::make_unique<QSqlQuery>(m_db);
    bool unanswered = false;
    if (run(*m_store, *query, statement, values, &unanswered))
        return query;
    failed(std::move(query), unanswered);
    // A read is safe to repeat on a new session; a failed reconnect leaves its own reason.
    if (!reconnectedAfterLoss())
        return nullptr;
    query = std::make_unique<QSqlQuery>(m_db);
    if (run(*m_store, *query, statement, values, &unanswered))
        return query;
    m_error = unanswered ? unansweredText() : store().failureOf(query->lastError());
    return nullptr;
}

// A failed statement inside a server's transaction is kept until the rollback: freeing a prepared
// statement runs DEALLOCATE, which the aborted transaction refuses with a warning on stderr.
bool PumpDatabase::failed(std::unique_ptr<QSqlQuery> query, bool unanswered)
{
    fail(unanswered ? unansweredText() : store().failureOf(query->lastError()));
    if (store().openChange().isOpen())
        m_failedInTransaction << std::shared_ptr<QSqlQuery>(std::move(query));
    return false;
}

bool PumpDatabase::exec(const QString &statement, const QVariantList &values, int *rowsAffected)
{
    if (!ensureOpen())
        return false;
    if (writesWait() && !rowsAffected) {
        PendingWrites &pending = m_store->pendingWrites();
        pending.add(values.isEmpty() ? statement : inlinedStatement(statement, values, *m_db.driver()));
        return !pending.full() || sendPending();
    }
    if (!sendPending())
        return false;
    auto query = std::make_unique<QSqlQuery>(m_db);
    bool unanswered = false;
    if (!run(*m_store, *query, statement, values, &unanswered))
        return failed(std::move(query), unanswered);
    if (rowsAffected)
        *rowsAffected = query->numRowsAffected();
    return true;
}

bool PumpDatabase::execEach(const QString &statement, const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return true;
    if (!ensureOpen())
        return false;
    if (writesWait()) {
        PendingWrites &pending = m_store->pendingWrites();
        for (const QString &batch : inlinedBatches(statement, rows, *m_db.driver())) {
            pending.add(batch);
            if (pending.full() && !sendPending())
                return false;
        }
        return true;
    }
    if (!sendPending())
        return false;
    auto query = std::make_unique<QSqlQuery>(m_db);
    bool unanswered = false;
    if (!backend().runEach(*query, statement, rows, m_store->answerSeconds(), &unanswered))
        return failed(std::move(query), unanswered);
    return true;
}
