#include "storedrecords.h"

#include "pumpdatabase.h"
#include "storebackend.h"
#include "pumpstatements.h"
#include "storedrows.h"

bool readStoredRecords(PumpDatabase &db, const QString &table, const QString &bodyCode, QList<QVariantList> *rows)
{
    return readPumpRows(db, PumpStatements::selectRecords(table, db.backend()), bodyCode, rows);
}

bool insertPumpRow(PumpDatabase &db, const QString &table, const QVariantList &row)
{
    return db.exec(PumpStatements::insertInto(table), row);
}

bool insertPumpRows(PumpDatabase &db, const QString &table, const QList<QVariantList> &rows)
{
    return db.execEach(PumpStatements::insertInto(table), rows);
}
