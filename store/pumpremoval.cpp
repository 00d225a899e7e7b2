#include "pumpremoval.h"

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
    return db.inTransaction([&] { return deletePumpRows(db, bodyCode, PumpTables::deleteOrder()); }, bodyCode);
}
