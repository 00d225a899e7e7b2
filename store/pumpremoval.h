#pragma once

#include <QString>
#include <QStringList>

class PumpDatabase;

// Deletes a pump's rows from the given tables, in order; stops at the first failure.
// Runs inside the caller's transaction.
bool deletePumpRows(PumpDatabase &db, const QString &bodyCode, const QStringList &tables);

// Deletes a pump from all seven tables in one transaction, with a line in the operation log: all
// rows or none. Its download-log rows stay, as every log row does.
bool deletePump(PumpDatabase &db, const QString &bodyCode);
