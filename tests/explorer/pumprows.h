#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

class PumpDatabase;
class TestStore;

// Chosen rows for the explorer tests, written through the program's own insert statements.
namespace PumpRows {

// A parameters row whose column i holds prefix followed by i, so a field showing the wrong
// column is easy to spot.
QVariantList parameters(const QString &bodyCode, const QString &prefix);
// A basal row: body code, the spare column, then the 24 stored texts.
QVariantList basalRates(const QString &bodyCode, const QStringList &rates);

bool add(PumpDatabase &db, const QString &table, const QVariantList &row);
// One row in each of the seven tables, every other column "1".
bool addToEveryTable(PumpDatabase &db, const QString &bodyCode);

// Every row of the seven tables, read on a separate connection.
QMap<QString, QList<QStringList>> everything(const TestStore &store);
// The same, and every row of the log tables.
QMap<QString, QList<QStringList>> everythingWithLogs(const TestStore &store);
// Rows of a table whose body code is exactly bodyCode.
int count(const TestStore &store, const QString &table, const QString &bodyCode);

} // namespace PumpRows
