#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PumpDatabase;
class RecordRows;

// Reads one pump's rows of a record table, every column, in the order they were stored. On a
// file the rows are stepped through SQLite itself on the program's own connection: the SQL
// driver would build a QVariant and a UTF-16 copy of every cell, which costs several times the
// select, while a view only ever shows a page of them. False when the select fails; *rows is then
// empty.
bool readRecordRows(PumpDatabase &db, const QString &table, const QString &bodyCode, RecordRows *rows);

// The same for any select whose one parameter is the body code. A select SQLite itself fails is
// read again through the driver, so that *error says why in the program's words.
bool readSelectedRows(PumpDatabase &db, const QString &statement, const QString &bodyCode, RecordRows *rows,
                      QString *error);

// The same select forward only: each row is handed to visit as soon as it is read (row holds that
// row alone) and let go, so that a pump's long history never sits in memory whole. False when the
// select fails, with error saying why, or when visit returns false, which stops the read; columns,
// when given, receives the selected names once the read is through.
bool forEachSelectedRow(PumpDatabase &db, const QString &statement, const QString &bodyCode,
                        const std::function<bool(const RecordRows &row)> &visit, QString *error,
                        QStringList *columns = nullptr);
