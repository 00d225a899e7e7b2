#include "pumpdatabase.h"

#include "inlinedstatement.h"
#include "logtables.h"
#include "pumpstore.h"
#include "servererrortext.h"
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
    return runChange(work, bodyCode, nullptr, nullptr, nullptr);
}

bool PumpDatabase::inTransactionAfterRead(const BoundSelect &read, const std::function<bool(const SelectAnswer &)> &work,
                                          const QString &bodyCode)
{
    SelectAnswer answer;
    return runChange([&] { return work(answer); }, bodyCode, &read, &answer, nullptr);
}

bool PumpDatabase::inTransactionAfterRead(const BoundSelect &read, const std::function<bool(const SelectAnswer &)> &work,
                                          const QString &bodyCode, const CommitSettled &settled)
{
    SelectAnswer answer;
    return runChange([&] { return work(answer); }, bodyCode, &read, &answer, &settled);
}

bool PumpDatabase::commitIsHeld() const
{
    return m_heldCommit.has_value();
}

bool PumpDatabase::commitHeld()
{
    if (!m_heldCommit)
        return true;
    m_outcomeUnknown = false;
    m_foundAfterLoss = false;
    return settleHeld(sendPending(QStringLiteral("COMMIT")));
}

bool PumpDatabase::settleHeld(bool committed)
{
    const HeldCommit held = std::move(*m_heldCommit);
    m_heldCommit.reset();
    m_store->openChange().end();
    const bool saved = afterCommit(committed, held.changeId);
    held.settled(saved);
    return saved;
}

bool PumpDatabase::afterCommit(bool committed, const QString &changeId)
{
    if (committed)
        return true;
    if (sessionLost()) {
        m_failedInTransaction.clear();
        return settleLostCommit(changeId);
    }
    return rolledBack(m_error);
}

bool PumpDatabase::rolledBack(const QString &error)
{
    // A lost session's transaction ends with it; a ROLLBACK would only open a new one.
    if (!sessionLost())
        exec(QStringLiteral("ROLLBACK"));
    m_failedInTransaction.clear();
    m_error = error;
    return false;
}

bool PumpDatabase::runChange(const std::function<bool()> &work, const QString &bodyCode, const BoundSelect *firstRead,
                             SelectAnswer *firstAnswer, const CommitSettled *holdCommit)
{
    m_outcomeUnknown = false;
    m_foundAfterLoss = false;
    PumpStore &store = *m_store;
    const StoreBackend &backend = store.backend();
    // Where messages cost round trips the pump's lock goes with the BEGIN, in one message.
    const QString lock = backend.lockPump();
    const bool lockWithBegin = !bodyCode.isEmpty() && !lock.isEmpty() && backend.roundTrips();
    // The first read too, its answer wanted: each of the three read as a select of its own.
    const bool readWithBegin = lockWithBegin && firstRead;
    // What the held change's outcome was is not this change's.
    const auto forgetHeldOutcome = [&] {
        m_outcomeUnknown = false;
        m_foundAfterLoss = false;
    };
    // A held COMMIT goes with this change's BEGIN when that is a message of selects, else first, alone.
    if (m_heldCommit && !readWithBegin) {
        const bool saved = commitHeld();
        forgetHeldOutcome();
        if (!saved)
            return false;
    }
    // A refusal before the BEGIN settles a held COMMIT all the same, the refusal's reason kept.
    const auto refusedBeforeBegin = [&] {
        const QString reason = m_error;
        if (m_heldCommit)
            commitHeld();
        forgetHeldOutcome();
        m_error = reason;
        return false;
    };
    if (store.damaged()) {
        fail(damagedFileText);
        return refusedBeforeBegin();
    }
    // Refused before writing, so that the message names the missing log rather than a write that
    // fails for the same cause (a read-only file).
    if (!bodyCode.isEmpty()) {
        if (!ensureOpen())
            return refusedBeforeBegin();
        if (store.schema().missingLogTables.contains(LogTables::operations)) {
            fail(StoreTexts::changeNotLoggable(LogTables::operations));
            return refusedBeforeBegin();
        }
    }
    // Set when a held COMMIT was not answered as saved: this change is not begun on that answer.
    bool stopped = false;
    const auto beginChange = [&] {
        if (!lockWithBegin)
            return exec(backend.beginWrite());
        if (!ensureOpen())
            return false;
        if (!readWithBegin)
            return runMessage(backend.beginWrite() + QStringLiteral(";\n")
                              + inlinedStatement(lock, {bodyCode}, *m_db.driver()));
        QList<BoundSelect> selects;
        // In the same pipeline segment: a refused COMMIT skips everything after it.
        if (m_heldCommit)
            selects << BoundSelect{QStringLiteral("COMMIT"), {}};
        selects << BoundSelect{backend.beginWrite(), {}} << BoundSelect{lock, {bodyCode}} << *firstRead;
        QList<SelectAnswer> answers;
        const bool read = readSelectsBounded(selects, &answers);
        if (m_heldCommit) {
            const QString reason = m_error;
            // The COMMIT's answer came first, before any failure after it.
            const bool committed = !answers.isEmpty();
            const bool lost = !committed && sessionLost();
            settleHeld(committed);
            forgetHeldOutcome();
            if (!committed) {
                stopped = true;
                // The held change's settled was told its own outcome; this one's link was lost.
                return lost ? fail(linkLostText) : false;
            }
            m_error = reason;
        }
        if (!read)
            return false;
        *firstAnswer = answers.last();
        return true;
    };
    // Nothing is written before BEGIN, so a session lost since the last action is replaced.
    if (!beginChange() && (stopped || !(reconnectedAfterLoss() && beginChange()))) {
        if (m_heldCommit)
            return refusedBeforeBegin();
        // A lock not granted leaves the transaction open, aborted; the reason stays the lock's.
        if (lockWithBegin && !stopped && !sessionLost()) {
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
    // The writes nobody waited for go in one message before the COMMIT, which goes alone or with
    // the next change's BEGIN: a link lost before it leaves nothing saved, and only its own lost
    // answer leaves the outcome open.
    const bool worked = locked && work() && sendPending() && store.openChange().failure().isEmpty();
    const QString changeId = m_changeIdTaken ? m_changeId : QString();
    m_changeId.clear();
    if (worked && holdCommit && readWithBegin) {
        m_heldCommit = HeldCommit{changeId, *holdCommit};
        return true;
    }
    const bool committed = worked && sendPending(QStringLiteral("COMMIT"));
    const QString firstFailure = store.openChange().failure();
    store.pendingWrites().clear();
    store.openChange().end();
    if (committed || (worked && sessionLost()))
        return afterCommit(committed, changeId);
    // The first failure says why; what failed after it only followed from it.
    return rolledBack(firstFailure.isEmpty() ? m_error : firstFailure);
}
