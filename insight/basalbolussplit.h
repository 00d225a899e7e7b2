#pragma once

#include "dailytotals.h"
#include "dayrange.h"
#include "recordtime.h"

#include <QList>
#include <QStringList>

#include <optional>

// One day with a daily total: how much of it was bolus and how much basal.
struct DaySplit {
    QDate date;
    double total = 0;
    double bolus = 0; // that day's 餐前大剂量 records
    double basal = 0; // total − bolus, never below 0
    int boluses = 0;
    bool bolusOverTotal = false; // shown flagged, not hidden: the basal of such a day is unknown
};

// The days of a range that have a daily total, and their sums.
struct BasalBolusSplit {
    QList<DaySplit> days;
    double total = 0;
    double bolus = 0;
    double basal = 0;
    int flaggedDays = 0;
    int bolusesWithoutTotal = 0; // validly dated boluses in the range on a day without a total
    int uncountableBoluses = 0;  // in the range, dose not a number
    // The programmed basal of a day: the sum of the 24 hourly rates; none without a basal row.
    std::optional<double> programmedBasal;
    int emptyBasalPeriods = 0; // periods whose rate is not a number, left out of that sum

    // Per day over the days with a total; none without one.
    std::optional<double> meanTotal() const;
    std::optional<double> meanBasal() const;
    std::optional<double> meanBolus() const;
    // Shares of the total printed beside them; with flagged days they add up to more than 100.
    // None when the total is 0.
    std::optional<double> basalPercent() const;
    std::optional<double> bolusPercent() const;
    // The days whose boluses exceed their total, oldest first.
    QList<QDate> flaggedDates() const;

private:
    std::optional<double> shareOfTotal(double part) const;
};

BasalBolusSplit basalBolusSplit(const QList<DailyTotal> &totals, const QList<QStringList> &bolusRecords,
                                const QStringList &basalRates, const DayRange &range, const RecordTime::Latest &latestYear);
