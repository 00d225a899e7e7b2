#include "pumpstored.h"

#include "pumpdatabase.h"
#include "pumptables.h"

#include <QStringList>
#include <QVariantList>

// One select for the seven tables: over a distant server each select is a round trip.
BoundSelect pumpStoredSelect(const QString &bodyCode)
{
    QStringList exists;
    QVariantList codes;
    for (const PumpTables::Table &table : PumpTables::all()) {
        exists << QStringLiteral("exists (select 1 from %1 where 机身码=?)").arg(table.name);
        codes << bodyCode;
    }
    return {QStringLiteral("select case when %1 then 1 else 0 end").arg(exists.join(QStringLiteral(" or "))), codes};
}

bool storedIn(const SelectAnswer &answer, bool *stored)
{
    if (answer.rows.isEmpty() || answer.rows.first().isEmpty())
        return false;
    *stored = answer.rows.first().first().toInt() == 1;
    return true;
}

bool pumpStored(PumpDatabase &db, const QString &bodyCode, bool *stored)
{
    QList<SelectAnswer> answers;
    return db.querySeveral({pumpStoredSelect(bodyCode)}, &answers) && storedIn(answers.first(), stored);
}
