#include "severalselects.h"

#include "answerbound.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "storebackend.h"

#include <QSqlDriver>
#include <QSqlError>

// Given up, its answer not come in time: *unanswered then says so.
static bool readBounded(const PumpStore &store, const QSqlDatabase &db, const QList<BoundSelect> &selects,
                        QList<SelectAnswer> *answers, QSqlError *error, bool *unanswered)
{
    const StoreBackend &backend = store.backend();
    const AnswerBound bound(db.driver()->handle(), store.answerSeconds());
    const bool read = backend.readSelects(db, selects, answers, error);
    *unanswered = bound.expired();
    return read;
}

bool PumpDatabase::readSelectsBounded(const QList<BoundSelect> &selects, QList<SelectAnswer> *answers)
{
    QSqlError error;
    bool unanswered = false;
    if (readBounded(store(), m_db, selects, answers, &error, &unanswered))
        return true;
    return fail(unanswered ? unansweredText() : store().failureOf(error));
}

bool PumpDatabase::querySeveral(const QList<BoundSelect> &selects, QList<SelectAnswer> *answers)
{
    answers->clear();
    if (!ensureOpen())
        return false;
    // The reads see the change's writes before them.
    if (!sendPending())
        return false;
    // Reads are safe to repeat on a new session; a failed reconnect leaves its own reason.
    if (readSelectsBounded(selects, answers) || (reconnectedAfterLoss() && readSelectsBounded(selects, answers)))
        return true;
    answers->clear();
    return false;
}
