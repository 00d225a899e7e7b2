#pragma once

#include "severalselects.h"

#include <QString>
#include <QStringList>

#include <functional>

class PumpDatabase;
class RecordRows;
class StoreBackend;

// Reads one pump's rows of a record table, every column, in the order they were stored. On a
// file the rows are stepped through SQLite itself on the program's own connection: the SQL
// driver would build a QVariant and a UTF-16 copy of every cell, which costs several times the
// select, while a view only ever shows a page of them. False when the select fails; *rows is then
// empty.
bool readRecordRows(PumpDatabase &db, const QString &table, const QString &bodyCode, RecordRows *rows);

// The same for any of the seven tables in the order a reader of the pump's data wants: the newest
// registration first (see storedregistration.h), records in record order, with the columns the
// table has (a table made elsewhere may hold its columns in another order). A select SQLite itself
// fails is read again through the driver, so that *error says why in the program's words.
bool readStoredTable(PumpDatabase &db, const QString &table, const QString &bodyCode, RecordRows *rows,
                     QString *error);
// The select readStoredTable runs (one "?": the body code), for a benchmark's floor.
QString storedTableSelect(const QString &table, const StoreBackend &backend);

// The same read forward only: each row is handed to visit as soon as it is read (row holds that
// row alone) and let go, so that a pump's long history never sits in memory whole. False when the
// select fails, with error saying why, or when visit returns false, which stops the read; columns,
// when given, receives the selected names once the read is through.
bool forEachStoredRow(PumpDatabase &db, const QString &table, const QString &bodyCode,
                      const std::function<bool(const RecordRows &row)> &visit, QString *error,
                      QStringList *columns = nullptr);

// The rows of a select read with others (see PumpDatabase::querySeveral()), kept as a read of one
// select keeps them: every cell reads as the same text.
RecordRows recordRowsOf(const SelectAnswer &answer);
