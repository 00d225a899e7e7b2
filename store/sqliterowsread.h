#pragma once

#include <QString>

#include <functional>

#include <sqlite3.h>

class RecordRows;

// Steps through a select with one bound value (the body code) on SQLite itself: the SQL driver
// would build a QVariant and a UTF-16 copy of every cell, which costs several times the select.
// rowDone, when given, runs after each whole row (false stops the read) and *handedOn counts the
// rows it saw. False when SQLite fails it (*error then says why) or rowDone stopped it.
bool readThroughSqlite(sqlite3 *connection, const QString &statement, const QString &bodyCode, RecordRows *rows,
                       const std::function<bool()> &rowDone, int *handedOn, QString *error);
