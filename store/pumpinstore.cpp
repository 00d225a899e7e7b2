#include "pumpinstore.h"

#include "pumpcolumns.h"
#include "pumpstored.h"
#include "storedrecords.h"
#include "storedsettings.h"

#include <QStringList>

bool readPumpInStore(PumpDatabase &db, const QString &bodyCode, const QStringList &recordTables, PumpInStore *pump)
{
    *pump = PumpInStore();
    if (!pumpStored(db, bodyCode, &pump->stored))
        return false;
    if (!pump->stored)
        return true;
    std::optional<QVariantList> parameters;
    if (!readNewestRegistration(db, bodyCode, &pump->registration) || !readStoredParameters(db, bodyCode, &parameters))
        return false;
    if (parameters)
        pump->systemTime = parameters->value(ParameterColumn::SystemTime).toString();
    for (const QString &table : recordTables)
        if (!readStoredRecords(db, table, bodyCode, &pump->records[table]))
            return false;
    return true;
}
