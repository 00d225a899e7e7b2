#pragma once

#include <QString>

#include <sqlite3.h>

class RecordRows;

// Steps through a select with one bound value (the body code) on SQLite itself: the SQL driver
// would build a QVariant and a UTF-16 copy of every cell, which costs several times the select.
// False when SQLite fails it.
bool readThroughSqlite(sqlite3 *connection, const QString &statement, const QString &bodyCode, RecordRows *rows);
