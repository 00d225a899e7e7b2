#pragma once

#include "dailytotals.h"
#include "pumprecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Mean, lowest and highest daily total over a range of calendar days.
struct DailyTotalStats {
    QDate first;
    QDate last;
    int recordedDays = 0; // days of the range with a total
    double mean = 0;
    double lowest = 0;
    double highest = 0;
};

struct AlarmCount {
    QString name;
    int count = 0;
};

// What the report's first page says about a pump, computed from its stored rows only.
struct PumpSummary {
    static constexpr int listedAlarms = 8;

    QStringList basalRates;  // the 24 stored texts; empty without a basal row
    QString basalTotal;      // the sum of basalRates as printed
    int emptyBasalPeriods = 0; // periods whose rate is not a number, left out of the sum

    // One per recorded day with a valid date, oldest first (latestDailyTotals).
    QList<DailyTotal> dailyTotals;
    int sameDayRowsSetAside = 0;
    int uncountableDailyTotals = 0; // validly dated rows whose total is not a number
    int undatedDailyTotals = 0;     // rows whose date or time is not a real moment
    // The RangeSpan's short and long days ending at the newest total, and all days from the
    // first to the newest; nothing when there is no total.
    std::optional<DailyTotalStats> lastShortSpan, lastLongSpan, allDays;

    int bolusCount = 0;
    int bolusDays = 0; // calendar days from the first to the last validly dated bolus
    std::optional<double> bolusesPerDay;
    std::optional<double> meanBolus;
    int uncountableBoluses = 0; // doses that are not a number, left out of the mean

    int primingCount = 0;
    QString primingTotal;
    int uncountablePrimings = 0;

    // The most frequent alarm names, most frequent first, then one "其他" entry for the rest.
    QList<AlarmCount> alarms;

    // Records in the four tables whose date or time is not a real moment.
    int invalidDates = 0;
    bool hasRecords = false;
};

PumpSummary summarize(const PumpRecords &data);
