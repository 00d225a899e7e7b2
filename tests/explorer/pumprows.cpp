#include "pumprows.h"

#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "teststore.h"

#include <QDebug>

namespace PumpRows {

QVariantList parameters(const QString &bodyCode, const QString &prefix)
{
    QVariantList row{bodyCode};
    // Gives 17 values with the body code: prefix "a" yields a1 to a16, each at its own column
    // index.
    for (int column = 1; column <= 16; ++column)
        row << prefix + QString::number(column);
    return row;
}

QVariantList basalRates(const QString &bodyCode, const QStringList &rates)
{
    // The null string fills the spare column; without it each rate would land one column too
    // early.
    QVariantList row{bodyCode, QString()};
    for (const QString &rate : rates)
        row << rate;
    return row;
}

bool add(PumpDatabase &db, const QString &table, const QVariantList &row)
{
    if (db.exec(PumpStatements::insertInto(table), row))
        return true;
    // The warning puts the table and the database's reason in the test log, as the caller only
    // sees false.
    qWarning() << table << db.lastError();
    return false;
}

bool addToEveryTable(PumpDatabase &db, const QString &bodyCode)
{
    for (const PumpTables::Table &table : PumpTables::all()) {
        QVariantList row{bodyCode};
        // Fills up to the table's own column count, so a table that gains a column still gets a
        // complete row.
        while (row.size() < table.columns.size())
            row << QStringLiteral("1");
        if (!add(db, table.name, row))
            return false;
    }
    return true;
}

QMap<QString, QList<QStringList>> everything(const TestStore &store)
{
    QMap<QString, QList<QStringList>> all;
    for (const PumpTables::Table &table : PumpTables::all())
        all.insert(table.name, store.rows(table.name));
    return all;
}

QMap<QString, QList<QStringList>> everythingWithLogs(const TestStore &store)
{
    auto all = everything(store);
    for (const QString &table : LogTables::all())
        all.insert(table, store.rows(table));
    return all;
}

int count(const TestStore &store, const QString &table, const QString &bodyCode)
{
    int matching = 0;
    for (const QStringList &row : store.rows(table))
        matching += row.value(0) == bodyCode;
    return matching;
}

} // namespace PumpRows
