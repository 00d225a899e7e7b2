#include "pumpremoval.h"

#include "operationlog.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recyclebin.h"

bool deletePumpRows(PumpDatabase &db, const QString &bodyCode, const QStringList &tables)
{
    for (const QString &table : tables)
        if (!db.exec(PumpStatements::deleteFrom(table), {bodyCode}))
            return false;
    return true;
}

bool deletePump(PumpDatabase &db, const QString &bodyCode)
{
    // The logs only grow: the download log keeps the pump's downloads, the operation log the fact.
    return db.inTransaction([&] {
        return RecycleBin::keep(db, bodyCode, PumpTables::deleteOrder(), RecycleBin::Removal::Delete)
            && deletePumpRows(db, bodyCode, PumpTables::deleteOrder())
            && OperationLog::append(db, OperationLog::Operation::Delete, bodyCode);
    }, bodyCode);
}
