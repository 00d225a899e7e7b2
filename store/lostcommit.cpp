#include "pumpdatabase.h"

#include "logtables.h"
#include "storetexts.h"

#include <QSqlQuery>

// The answer to a COMMIT was lost with the session (only a server's session can be lost):
// whether the server committed is not known here. A new session asks for the change's id in the
// operation log, which exists exactly when the change does.
bool PumpDatabase::settleLostCommit(const QString &changeId)
{
    m_outcomeUnknown = true;
    m_db.close();
    if (changeId.isEmpty() || !ensureOpen())
        return fail(StoreTexts::commitLostUnknown);
    const auto found = query(QStringLiteral("select count(*) from \"%1\" where %2 = ?").arg(LogTables::operations, LogTables::changeId),
                             {changeId});
    if (!found || !found->next())
        return fail(StoreTexts::commitLostUnknown);
    m_outcomeUnknown = false;
    if (found->value(0).toInt() > 0) {
        m_error.clear();
        m_foundAfterLoss = true;
        return true;
    }
    return fail(StoreTexts::commitLostNotSaved);
}

QString PumpDatabase::successText(const QString &success) const
{
    return m_foundAfterLoss ? success + QLatin1Char('\n') + StoreTexts::commitLostFound : success;
}

bool PumpDatabase::outcomeUnknown() const
{
    return m_outcomeUnknown;
}

QString PumpDatabase::failureText(const QString &failed) const
{
    if (m_outcomeUnknown)
        return m_error;
    return failed + StoreTexts::failedSeparator + m_error;
}
