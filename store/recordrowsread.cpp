#include "recordrowsread.h"

#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recordrows.h"
#include "storebackend.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// After each whole row: false stops the read. Empty keeps every row in *rows.
using RowDone = std::function<bool()>;

bool readThroughDriver(PumpDatabase &db, const QString &statement, const QString &bodyCode, RecordRows *rows,
                       const RowDone &rowDone, QString *error)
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
    while (query->next()) {
        for (int column = 0; column < record.count(); ++column)
            rows->appendValue(query->value(column));
        if (rowDone && !rowDone())
            return false;
    }
    return true;
}

bool readSelectedRows(PumpDatabase &db, const QString &statement, const QString &bodyCode, RecordRows *rows,
                      QString *error)
{
    *rows = RecordRows();
    int handedOn = 0;
    QString directError;
    if (db.backend().readDirectly(db.handle(), statement, bodyCode, rows, {}, &handedOn, &directError))
        return true;
    *rows = RecordRows();
    if (readThroughDriver(db, statement, bodyCode, rows, {}, error))
        return true;
    *rows = RecordRows();
    return false;
}

} // namespace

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

bool forEachStoredRow(PumpDatabase &db, const QString &table, const QString &bodyCode,
                      const std::function<bool(const RecordRows &row)> &visit, QString *error, QStringList *columns)
{
    const QString statement = storedTableSelect(table, db.backend());
    RecordRows row;
    bool visitStopped = false;
    const RowDone handOn = [&] {
        visitStopped = !visit(row);
        row.clearRows();
        return !visitStopped;
    };
    int handedOn = 0;
    if (db.backend().readDirectly(db.handle(), statement, bodyCode, &row, handOn, &handedOn, error)) {
        if (columns)
            *columns = row.columns();
        return true;
    }
    if (visitStopped)
        return false;
    // Rows already handed on cannot be taken back: only a select that gave none is read again.
    if (handedOn > 0)
        return false;
    row = RecordRows();
    if (!readThroughDriver(db, statement, bodyCode, &row, handOn, error) || visitStopped)
        return false;
    if (columns)
        *columns = row.columns();
    return true;
}

bool readRecordRows(PumpDatabase &db, const QString &table, const QString &bodyCode, RecordRows *rows)
{
    QString error;
    return readSelectedRows(db, PumpStatements::selectInRowOrder(table, db.backend()), bodyCode, rows, &error);
}

RecordRows recordRowsOf(const SelectAnswer &answer)
{
    RecordRows rows;
    rows.setColumns(answer.columns);
    for (const QVariantList &row : answer.rows)
        for (const QVariant &value : row)
            rows.appendValue(value);
    return rows;
}
