#pragma once

#include "pumpreportdata.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Mean, lowest and highest daily total over some recorded days.
struct DailyTotalStats {
    int days = 0;
    double mean = 0;
    double lowest = 0;
    double highest = 0;
};

struct DailyTotal {
    QDate date;
    double units = 0;
};

struct AlarmCount {
    QString name;
    int count = 0;
};

// What the report's first page says about a pump, computed from its stored rows only.
struct PumpSummary {
    static constexpr int listedAlarms = 8;
    static constexpr int shortSpan = 7;
    static constexpr int longSpan = 14;

    QStringList basalRates; // the 24 stored texts; empty without a basal row
    QString basalTotal;     // the sum of basalRates as printed

    // One per recorded day with a valid date, oldest first; a day recorded twice keeps its later record.
    QList<DailyTotal> dailyTotals;
    // Over the last 7 and 14 recorded days and over all; nothing when there is no day.
    std::optional<DailyTotalStats> lastShortSpan, lastLongSpan, allDays;

    int bolusCount = 0;
    int bolusDays = 0; // calendar days from the first to the last validly dated bolus
    std::optional<double> bolusesPerDay;
    std::optional<double> meanBolus;

    int primingCount = 0;
    QString primingTotal;

    // The most frequent alarm names, most frequent first, then one "其他" entry for the rest.
    QList<AlarmCount> alarms;

    // Records in the four tables whose date or time is not a real moment.
    int invalidDates = 0;
    bool hasRecords = false;
};

PumpSummary summarize(const PumpReportData &data);
