#include "datacoverage.h"

#include "pumpcolumns.h"
#include "pumprecords.h"
#include "recordtime.h"

#include <QSet>

#include <algorithm>

TableCoverage tableCoverage(const StoredTable &table, const RecordTime::Latest &latestYear)
{
    TableCoverage coverage;
    coverage.table = table.name;
    coverage.records = int(table.rows.size());
    QSet<QDate> &days = coverage.days;
    for (const QStringList &record : table.rows) {
        const QDateTime moment =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear);
        if (!moment.isValid()) {
            ++coverage.invalidDates;
            continue;
        }
        const QDate date = moment.date();
        days.insert(date);
        coverage.first = coverage.first.isValid() ? std::min(coverage.first, date) : date;
        coverage.last = coverage.last.isValid() ? std::max(coverage.last, date) : date;
    }
    coverage.daysWithRecords = int(days.size());
    return coverage;
}

DataCoverage dataCoverage(const QList<TableCoverage> &tables)
{
    DataCoverage coverage;
    for (const TableCoverage &one : tables) {
        coverage.tables << one;
        coverage.recordedDays.unite(one.days);
        if (!one.first.isValid())
            continue;
        coverage.span.first = coverage.span.first.isValid() ? std::min(coverage.span.first, one.first) : one.first;
        coverage.span.last = coverage.span.last.isValid() ? std::max(coverage.span.last, one.last) : one.last;
    }
    return coverage;
}

DataCoverage dataCoverage(const PumpRecords &data)
{
    const RecordTime::Latest latestYear = data.latestYear();
    QList<TableCoverage> tables;
    for (const StoredTable *table : data.recordTables())
        tables << tableCoverage(*table, latestYear);
    return dataCoverage(tables);
}
