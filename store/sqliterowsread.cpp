#include "sqliterowsread.h"

#include "recordrows.h"

#include <QByteArray>
#include <QStringList>

bool readThroughSqlite(sqlite3 *connection, const QString &statement, const QString &bodyCode, RecordRows *rows,
                       const std::function<bool()> &rowDone, int *handedOn, QString *error)
{
    const QByteArray sql = statement.toUtf8();
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &select, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(connection));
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
    if (step != SQLITE_DONE && step != SQLITE_ROW)
        *error = QString::fromUtf8(sqlite3_errmsg(connection));
    // Finalized at once: a statement left open would hold the file's read lock.
    sqlite3_finalize(select);
    return step == SQLITE_DONE;
}
