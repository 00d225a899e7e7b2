#include "recordrowsread.h"

#include "pumpdatabase.h"
#include "storebackend.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recordrows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool readThroughDriver(PumpDatabase &db, const QString &statement, const QString &bodyCode, RecordRows *rows,
                       QString *error)
{
    const auto query = db.query(statement, {bodyCode});
    if (!query) {
        *error = db.lastError();
        return false;
    }
    const QSqlRecord record = query->record();
    QStringList names;
    for (int column = 0; column < record.count(); ++column)
        names << record.fieldName(column);
    rows->setColumns(names);
    while (query->next())
        for (int column = 0; column < record.count(); ++column)
            rows->appendValue(query->value(column));
    return true;
}

} // namespace

static bool readSelectedRows(PumpDatabase &db, const QString &statement, const QString &bodyCode, RecordRows *rows,
                             QString *error)
{
    *rows = RecordRows();
    if (db.backend().readDirectly(db.handle(), statement, bodyCode, rows))
        return true;
    *rows = RecordRows();
    if (readThroughDriver(db, statement, bodyCode, rows, error))
        return true;
    *rows = RecordRows();
    return false;
}

QString storedTableSelect(const QString &table, const StoreBackend &backend)
{
    if (table == PumpTables::parameters)
        return PumpStatements::selectParameters();
    if (table == PumpTables::basalRates)
        return PumpStatements::selectBasalRates();
    if (table == PumpTables::registration)
        return PumpStatements::selectRegistration(backend);
    return PumpStatements::selectRecords(table, backend);
}

bool readStoredTable(PumpDatabase &db, const QString &table, const QString &bodyCode, RecordRows *rows, QString *error)
{
    return readSelectedRows(db, storedTableSelect(table, db.backend()), bodyCode, rows, error);
}

bool readRecordRows(PumpDatabase &db, const QString &table, const QString &bodyCode, RecordRows *rows)
{
    QString error;
    return readSelectedRows(db, PumpStatements::selectInRowOrder(table, db.backend()), bodyCode, rows,
                            &error);
}
