#pragma once

#include <QString>
#include <QStringList>

class PumpDatabase;

// Deletes a pump's rows from the given tables, in order; stops at the first failure.
// Runs inside the caller's transaction.
bool deletePumpRows(PumpDatabase &db, const QString &bodyCode, const QStringList &tables);

// Deletes a pump from all seven tables and its download log in one transaction, with a line in
// the operation log: all rows or none.
bool deletePump(PumpDatabase &db, const QString &bodyCode);
