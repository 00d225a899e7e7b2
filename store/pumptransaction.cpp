#include "pumpdatabase.h"

#include "inlinedstatement.h"
#include "logtables.h"
#include "pumpstore.h"
#include "storebackend.h"
#include "storeerrortext.h"
#include "storetexts.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

QString PumpDatabase::takeChangeId()
{
    m_changeIdTaken = !m_changeId.isEmpty();
    return m_changeId;
}

bool PumpDatabase::inTransaction(const std::function<bool()> &work, const QString &bodyCode)
{
    return runChange(work, bodyCode, nullptr, nullptr);
}

bool PumpDatabase::inTransactionAfterRead(const BoundSelect &read, const std::function<bool(const SelectAnswer &)> &work,
                                          const QString &bodyCode)
{
    SelectAnswer answer;
    return runChange([&] { return work(answer); }, bodyCode, &read, &answer);
}

bool PumpDatabase::runChange(const std::function<bool()> &work, const QString &bodyCode, const BoundSelect *firstRead,
                             SelectAnswer *firstAnswer)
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
    // Where messages cost round trips the pump's lock goes with the BEGIN, in one message.
    const QString lock = backend.lockPump();
    const bool lockWithBegin = !bodyCode.isEmpty() && !lock.isEmpty() && backend.roundTrips();
    // The first read too, its answer wanted: each of the three read as a select of its own.
    const bool readWithBegin = lockWithBegin && firstRead;
    const auto beginChange = [&] {
        if (!lockWithBegin)
            return exec(backend.beginWrite());
        if (!ensureOpen())
            return false;
        if (!readWithBegin)
            return runMessage(backend.beginWrite() + QStringLiteral(";\n")
                              + inlinedStatement(lock, {bodyCode}, *m_db.driver()));
        QList<SelectAnswer> answers;
        if (!readSelectsBounded({{backend.beginWrite(), {}}, {lock, {bodyCode}}, *firstRead}, &answers))
            return false;
        *firstAnswer = answers.last();
        return true;
    };
    // Nothing is written before BEGIN, so a session lost since the last action is replaced.
    if (!beginChange() && !(reconnectedAfterLoss() && beginChange())) {
        // A lock not granted leaves the transaction open, aborted; the reason stays the lock's.
        if (lockWithBegin && !sessionLost()) {
            const QString reason = m_error;
            exec(QStringLiteral("ROLLBACK"));
            m_error = reason;
        }
        return false;
    }
    store.openChange().begin();
    m_changeId = !bodyCode.isEmpty() && store.schema().changeIdKept ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                                    : QString();
    m_changeIdTaken = false;
    bool locked = bodyCode.isEmpty() || lock.isEmpty() || lockWithBegin || query(lock, {bodyCode});
    if (locked && firstRead && !readWithBegin) {
        QList<SelectAnswer> answers;
        locked = querySeveral({*firstRead}, &answers);
        if (locked)
            *firstAnswer = answers.first();
    }
    // A failure the work went on after (a read taken for "none") fails the change all the same.
    // The writes nobody waited for go in one message before the COMMIT, which goes alone: a link
    // lost before it leaves nothing saved, and only its own lost answer leaves the outcome open.
    const bool worked = locked && work() && sendPending() && store.openChange().failure().isEmpty();
    const bool committed = worked && sendPending(QStringLiteral("COMMIT"));
    const QString firstFailure = store.openChange().failure();
    store.pendingWrites().clear();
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
