#pragma once

#include <QString>
#include <QStringList>

class PumpDatabase;

// Deletes a pump's rows from the given tables, in order; stops at the first failure.
// Runs inside the caller's transaction.
bool deletePumpRows(PumpDatabase &db, const QString &bodyCode, const QStringList &tables);

// Moves a pump's rows of all seven tables to the recycle bin in one transaction, with a line in
// the operation log: all rows or none. The download log keeps the pump's downloads.
bool deletePump(PumpDatabase &db, const QString &bodyCode);
