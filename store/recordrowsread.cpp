#include "recordrowsread.h"

#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "recordrows.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {

// The file connection's own handle; null on a server, or before the connection is open (the
// first read then goes through the driver, which opens it).
sqlite3 *fileHandle(const PumpDatabase &db)
{
    const QSqlDatabase connection = db.handle();
    if (PumpDatabase::backend() != DatabaseUrl::Backend::Sqlite || !connection.isOpen())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// After each whole row: false stops the read. Null keeps every row in *rows.
using RowDone = std::function<bool()>;

bool readThroughSqlite(sqlite3 *connection, const QString &statement, const QString &bodyCode, RecordRows *rows,
                       const RowDone &rowDone, int *handedOn)
{
    const QByteArray sql = statement.toUtf8();
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &select, nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return false;
    }
    const QByteArray code = bodyCode.toUtf8();
    sqlite3_bind_text(select, 1, code.constData(), int(code.size()), SQLITE_STATIC);
    const int columns = sqlite3_column_count(select);
    QStringList names;
    for (int column = 0; column < columns; ++column)
        names << QString::fromUtf8(sqlite3_column_name(select, column));
    rows->setColumns(names);
    int step;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(select, column)) {
            case SQLITE_NULL:
                rows->appendNull();
                break;
            case SQLITE_INTEGER:
                rows->appendInteger(sqlite3_column_int64(select, column));
                break;
            case SQLITE_FLOAT:
                rows->appendReal(sqlite3_column_double(select, column));
                break;
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(select, column));
                rows->appendText(text, sqlite3_column_bytes(select, column));
            }
            }
        }
        if (rowDone) {
            ++*handedOn;
            if (!rowDone())
                break;
        }
    }
    // Finalized at once: a statement left open would hold the file's read lock.
    sqlite3_finalize(select);
    return step == SQLITE_DONE;
}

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

} // namespace

bool readSelectedRows(PumpDatabase &db, const QString &statement, const QString &bodyCode, RecordRows *rows,
                      QString *error)
{
    *rows = RecordRows();
    sqlite3 *connection = fileHandle(db);
    int handedOn = 0;
    if (connection && readThroughSqlite(connection, statement, bodyCode, rows, {}, &handedOn))
        return true;
    *rows = RecordRows();
    if (readThroughDriver(db, statement, bodyCode, rows, {}, error))
        return true;
    *rows = RecordRows();
    return false;
}

bool forEachSelectedRow(PumpDatabase &db, const QString &statement, const QString &bodyCode,
                        const std::function<bool(const RecordRows &row)> &visit, QString *error,
                        QStringList *columns)
{
    RecordRows row;
    bool visitStopped = false;
    const RowDone handOn = [&] {
        visitStopped = !visit(row);
        row.clearRows();
        return !visitStopped;
    };
    int handedOn = 0;
    if (sqlite3 *connection = fileHandle(db)) {
        if (readThroughSqlite(connection, statement, bodyCode, &row, handOn, &handedOn)) {
            if (columns)
                *columns = row.columns();
            return true;
        }
        if (visitStopped)
            return false;
        // Rows already handed on cannot be taken back: only a select that gave none is tried again.
        if (handedOn > 0) {
            *error = QString::fromUtf8(sqlite3_errmsg(connection));
            return false;
        }
        row = RecordRows();
    }
    if (!readThroughDriver(db, statement, bodyCode, &row, handOn, error) || visitStopped)
        return false;
    if (columns)
        *columns = row.columns();
    return true;
}

bool readRecordRows(PumpDatabase &db, const QString &table, const QString &bodyCode, RecordRows *rows)
{
    QString error;
    return readSelectedRows(db, PumpStatements::selectInRowOrder(table, PumpDatabase::backend()), bodyCode, rows,
                            &error);
}
