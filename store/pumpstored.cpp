#include "pumpstored.h"

#include "pumpdatabase.h"
#include "pumptables.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

// One select for the seven tables: over a distant server each select is a round trip.
bool pumpStored(PumpDatabase &db, const QString &bodyCode, bool *stored)
{
    QStringList exists;
    QVariantList codes;
    for (const PumpTables::Table &table : PumpTables::all()) {
        exists << QStringLiteral("exists (select 1 from %1 where 机身码=?)").arg(table.name);
        codes << bodyCode;
    }
    const auto query =
        db.query(QStringLiteral("select case when %1 then 1 else 0 end").arg(exists.join(QStringLiteral(" or "))), codes);
    if (!query || !query->next())
        return false;
    *stored = query->value(0).toInt() == 1;
    return true;
}
