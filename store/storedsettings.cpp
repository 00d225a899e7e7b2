#include "storedsettings.h"

#include "pumpstatements.h"
#include "storedrows.h"

static bool readFirstRow(PumpDatabase &db, const QString &statement, const QString &bodyCode,
                         std::optional<QVariantList> *row)
{
    row->reset();
    QList<QVariantList> rows;
    if (!readPumpRows(db, statement, bodyCode, &rows))
        return false;
    if (!rows.isEmpty())
        *row = rows.first();
    return true;
}

bool readStoredParameters(PumpDatabase &db, const QString &bodyCode, std::optional<QVariantList> *row)
{
    return readFirstRow(db, PumpStatements::selectParameters(), bodyCode, row);
}

bool readStoredBasalRates(PumpDatabase &db, const QString &bodyCode, std::optional<QVariantList> *row)
{
    return readFirstRow(db, PumpStatements::selectBasalRates(), bodyCode, row);
}
