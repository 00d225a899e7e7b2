/*
 * Works out how many rows each table should hold for a pump after one or more downloads, and reads
 * the actual numbers from a database file. A RowCounts is indexed by position in
 * PumpTables::all(), which ties the expected and the counted values together. A pump without rows
 * in any table is absent from the map.
 */
#include "storedpumps.h"

#include "framekind.h"
#include "pumptables.h"
#include "teststore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace StoredPumps {

RowCounts expectedRows(const SimPump &pump)
{
    // Three tables with one row per pump, then the four record tables.
    return {1, 1, 1, int(pump.bolusRecords.size()), int(pump.dailyTotalRecords.size()),
            int(pump.primingRecords.size()), int(pump.alarmRecords.size())};
}

RowCounts bothDownloads(const RowCounts &first, const RowCounts &second)
{
    // The first three counts come from the second download; each record table keeps the larger
    // count, so 5 and then 3 bolus records leave 5.
    RowCounts counts = second;
    for (qsizetype table = 3; table < counts.size(); ++table)
        counts[table] = qMax(counts.at(table), first.at(table));
    return counts;
}

QString bodyCode(const SimPump &pump)
{
    return QString::fromLatin1(pump.bodyCode);
}

QString describe(const QString &bodyCode, const RowCounts &counts)
{
    QStringList numbers;
    for (int count : counts)
        numbers << QString::number(count);
    return bodyCode + QStringLiteral(": ") + numbers.join(' ');
}

QList<RowCounts> allowedOutcomes(const QList<RowCounts> &downloads)
{
    // The list grows while it is walked by index, so merged results are merged again until nothing
    // new appears. Record counts 5, 2 and 3, 4 add the outcome 5, 4.
    QList<RowCounts> outcomes = downloads;
    for (qsizetype i = 0; i < outcomes.size(); ++i)
        for (const RowCounts &download : downloads)
            if (const RowCounts merged = bothDownloads(outcomes.at(i), download); !outcomes.contains(merged))
                outcomes << merged;
    return outcomes;
}

QMap<QString, RowCounts> rowsByPump(const QString &dbFile)
{
    QMap<QString, RowCounts> counts;
    TestStore::withSeparateConnection(dbFile, [&](QSqlDatabase &db) {
        const QList<PumpTables::Table> &tables = PumpTables::all();
        // A writer killed while creating the schema leaves some tables missing: they hold no rows.
        const QStringList present = db.tables();
        for (qsizetype t = 0; t < tables.size(); ++t) {
            if (!present.contains(tables.at(t).name))
                continue;
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("select 机身码, count(*) from %1 group by 机身码").arg(tables.at(t).name)))
                qWarning() << tables.at(t).name << query.lastError().text();
            while (query.next()) {
                RowCounts &pump = counts[query.value(0).toString()];
                // A pump seen for the first time gets a zero for each table, so tables without
                // rows for it still count.
                pump.resize(tables.size());
                pump[t] = query.value(1).toInt();
            }
        }
    });
    return counts;
}

// SQLite answers a single "ok" for a sound file and otherwise one line per problem. If the check
// itself cannot run, the error text is returned.
QString integrity(const QString &dbFile)
{
    QStringList lines;
    TestStore::withSeparateConnection(dbFile, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
            lines << query.lastError().text();
        while (query.next())
            lines << query.value(0).toString();
    });
    return lines.join('\n');
}

} // namespace StoredPumps
