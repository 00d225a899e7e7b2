#include "pumpdatabase.h"

#include "logtables.h"
#include "pumpstore.h"
#include "storebackend.h"
#include "storeerrortext.h"
#include "storetexts.h"

#include <QSqlQuery>
#include <QUuid>

QString PumpDatabase::takeChangeId()
{
    m_changeIdTaken = !m_changeId.isEmpty();
    return m_changeId;
}

bool PumpDatabase::inTransaction(const std::function<bool()> &work, const QString &bodyCode)
{
    m_outcomeUnknown = false;
    m_foundAfterLoss = false;
    PumpStore &store = *m_store;
    if (store.damaged())
        return fail(damagedFileText);
    // Refused before writing, so that the message names the missing log rather than a write that
    // fails for the same cause (a read-only file).
    if (!bodyCode.isEmpty()) {
        if (!ensureOpen())
            return false;
        if (store.schema().missingLogTables.contains(LogTables::operations))
            return fail(StoreTexts::changeNotLoggable(LogTables::operations));
    }
    const StoreBackend &backend = store.backend();
    // Nothing is written before BEGIN, so a session lost since the last action is replaced.
    if (!exec(backend.beginWrite()) && !(reconnectedAfterLoss() && exec(backend.beginWrite())))
        return false;
    store.openChange().begin();
    m_changeId = !bodyCode.isEmpty() && store.schema().changeIdKept ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                                    : QString();
    m_changeIdTaken = false;
    const QString lock = backend.lockPump();
    const bool locked = bodyCode.isEmpty() || lock.isEmpty() || query(lock, {bodyCode});
    // A failure the work went on after (a read taken for "none") fails the change all the same.
    const bool worked = locked && work() && store.openChange().failure().isEmpty();
    const bool committed = worked && exec(QStringLiteral("COMMIT"));
    const QString firstFailure = store.openChange().failure();
    store.openChange().end();
    const QString changeId = m_changeIdTaken ? m_changeId : QString();
    m_changeId.clear();
    if (committed)
        return true;
    if (worked && sessionLost()) {
        m_failedInTransaction.clear();
        return settleLostCommit(changeId);
    }
    // The first failure says why; what failed after it only followed from it.
    const QString error = firstFailure.isEmpty() ? m_error : firstFailure;
    // A lost session's transaction ends with it; a ROLLBACK would only open a new one.
    if (!sessionLost())
        exec(QStringLiteral("ROLLBACK"));
    m_failedInTransaction.clear();
    m_error = error;
    return false;
}
