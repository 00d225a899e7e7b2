#include "pumpremoval.h"

#include "downloadlog.h"
#include "operationlog.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "pumptables.h"

bool deletePumpRows(PumpDatabase &db, const QString &bodyCode, const QStringList &tables)
{
    for (const QString &table : tables)
        if (!db.exec(PumpStatements::deleteFrom(table), {bodyCode}))
            return false;
    return true;
}

bool deletePump(PumpDatabase &db, const QString &bodyCode)
{
    // The patient's downloads go with the pump; the operation log keeps only the fact.
    return db.inTransaction([&] {
        return deletePumpRows(db, bodyCode, PumpTables::deleteOrder()) && DownloadLog::removePump(db, bodyCode)
            && OperationLog::append(db, OperationLog::Operation::Delete, bodyCode);
    }, bodyCode);
}
