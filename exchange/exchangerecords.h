#pragma once

#include "exchangeclock.h"
#include "insightfigures.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct PumpRecords;

// One stored record as every format carries it: its pump reading, its real instant and its id.
struct ExchangeRecord {
    QString table;
    QDateTime pumpTime;
    QDateTime instant;
    QString value;   // as stored
    double amount = 0; // the value as a number (not for alarms)
    QString id;      // stable: the same record gets the same id in every export
    bool siteChange = false; // a priming record that starts a fill
    int sameBefore = 0;      // identical records (same table, date, time, value) stored before it
};

// The records of a pump's range, oldest first, and what was set aside on the way.
struct ExchangeRecords {
    ExchangeClock clock;
    InsightFigures figures; // the range and the program's own figures over it
    QList<ExchangeRecord> boluses;
    QList<ExchangeRecord> dailyTotals;
    QList<ExchangeRecord> primings;
    QList<ExchangeRecord> alarms;
    int undated = 0;      // no real date or time: never given an invented one
    int uncountable = 0;  // an amount that is no number
};

// The id of a record: a name-based UUID of the body code, the table, the date, the time, the
// value and the record's place among identical ones, so that exporting again names it the same.
QString recordId(const QString &bodyCode, const QString &table, const QStringList &row, int sameBefore);

ExchangeRecords exchangeRecords(const PumpRecords &data, const RangeRequest &range, const QByteArray &currentZone);
