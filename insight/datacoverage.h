#pragma once

#include "dayrange.h"
#include "recordtime.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

struct PumpRecords;
struct StoredTable;

// What one record table holds: its valid dates and how many rows have none.
struct TableCoverage {
    QString table;
    int records = 0;
    QDate first; // first and last valid record date; invalid without one
    QDate last;
    QSet<QDate> days; // with a valid record
    int daysWithRecords = 0;
    int invalidDates = 0; // rows whose date or time is not a real moment
};

// The four record tables, in the order they are printed, and the span the pump's memory covers:
// from the first to the last valid date of any of them.
struct DataCoverage {
    QList<TableCoverage> tables;
    DayRange span;
    QSet<QDate> recordedDays; // the days with a validly dated record of any of them
};

TableCoverage tableCoverage(const StoredTable &table, const RecordTime::Latest &latestYear);
DataCoverage dataCoverage(const PumpRecords &data);
// The same from each record table's coverage, in the order they are printed.
DataCoverage dataCoverage(const QList<TableCoverage> &tables);
