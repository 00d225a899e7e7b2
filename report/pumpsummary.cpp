#include "pumpsummary.h"

#include "dayrange.h"
#include "pumpcolumns.h"
#include "recordtime.h"
#include "storednumber.h"

#include <QHash>

#include <algorithm>

static const QString otherAlarms = QStringLiteral("其他");

static QStringList columnOf(const QList<QStringList> &rows, int column)
{
    QStringList values;
    values.reserve(rows.size());
    for (const QStringList &row : rows)
        values << row.at(column);
    return values;
}

static QDateTime momentOf(const QStringList &record, const RecordTime::Latest &latestYear)
{
    return RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear);
}

// Over the calendar days from first to the newest total.
static DailyTotalStats statsFrom(const QList<DailyTotal> &totals, const QDate &first)
{
    // Needs a non-empty list and a first day no later than the newest total. Then at least one
    // total is counted and the mean is not divided by zero.
    DailyTotalStats stats;
    stats.first = first;
    stats.last = totals.last().date;
    double sum = 0;
    for (const DailyTotal &total : totals) {
        if (total.date < first)
            continue;
        // The first counted total seeds both extremes; starting from the default would let a 0
        // stand as the lowest.
        stats.lowest = stats.recordedDays == 0 ? total.units : std::min(stats.lowest, total.units);
        stats.highest = stats.recordedDays == 0 ? total.units : std::max(stats.highest, total.units);
        sum += total.units;
        ++stats.recordedDays;
    }
    // Averages over days that have a total, not over calendar days: 3 totals within 7 days are
    // divided by 3.
    stats.mean = sum / stats.recordedDays;
    return stats;
}

static std::optional<DailyTotalStats> statsOfLast(const QList<DailyTotal> &totals, int calendarDays)
{
    if (totals.isEmpty())
        return std::nullopt;
    return statsFrom(totals, firstOfLastDays(totals.last().date, calendarDays));
}

static void summarizeBoluses(const QList<QStringList> &records, const RecordTime::Latest &latestYear, PumpSummary &summary)
{
    summary.bolusCount = int(records.size());
    QDate first, last;
    int dated = 0;
    double doses = 0;
    int dosed = 0;
    for (const QStringList &record : records) {
        if (const QDate date = momentOf(record, latestYear).date(); date.isValid()) {
            ++dated;
            first = first.isValid() ? std::min(first, date) : date;
            last = last.isValid() ? std::max(last, date) : date;
        }
        if (const auto units = StoredNumber::value(record.at(RecordColumn::Value))) {
            doses += *units;
            ++dosed;
        } else {
            ++summary.uncountableBoluses;
        }
    }
    if (dated > 0) {
        summary.bolusDays = int(first.daysTo(last)) + 1;
        summary.bolusesPerDay = double(dated) / summary.bolusDays;
    }
    if (dosed > 0)
        summary.meanBolus = doses / dosed;
}

static QList<AlarmCount> alarmCountsOf(const QList<QStringList> &records)
{
    QHash<QString, int> counts;
    for (const QStringList &record : records)
        ++counts[record.at(RecordColumn::Value)];
    QList<AlarmCount> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted << AlarmCount{it.key(), it.value()};
    std::sort(sorted.begin(), sorted.end(), [](const AlarmCount &a, const AlarmCount &b) {
        // Equal counts are ordered by name, because the hash hands out its entries in no fixed
        // order and the list could otherwise differ between runs.
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    if (sorted.size() <= PumpSummary::listedAlarms)
        return sorted;
    // The alarms beyond the listed ones are merged into one last entry, so the result holds at
    // most listedAlarms + 1. It stays last even if its sum is larger than the counts before it.
    AlarmCount rest{otherAlarms, 0};
    for (qsizetype i = PumpSummary::listedAlarms; i < sorted.size(); ++i)
        rest.count += sorted.at(i).count;
    // Only after the loop above has added up the entries that this drops.
    sorted.resize(PumpSummary::listedAlarms);
    sorted << rest;
    return sorted;
}

static int invalidDatesIn(const QList<const StoredTable *> &tables, const RecordTime::Latest &latestYear)
{
    int invalid = 0;
    for (const StoredTable *table : tables)
        for (const QStringList &record : table->rows)
            invalid += momentOf(record, latestYear).isValid() ? 0 : 1;
    return invalid;
}

PumpSummary summarize(const PumpRecords &data)
{
    PumpSummary summary;
    const RecordTime::Latest latestYear = data.latestYear();
    if (!data.basalRates.rows.isEmpty()) {
        const QStringList &row = data.basalRates.rows.first();
        summary.basalRates = row.mid(BasalColumn::FirstPeriod, BasalColumn::periods);
        const StoredNumber::Sum basal = StoredNumber::sum(summary.basalRates);
        summary.basalTotal = basal.text;
        summary.emptyBasalPeriods = basal.skipped;
    }

    const DailyTotals totals = latestDailyTotals(data.dailyTotalRecords.rows, latestYear);
    summary.dailyTotals = totals.days;
    summary.sameDayRowsSetAside = totals.sameDayRowsSetAside;
    summary.uncountableDailyTotals = totals.uncountable;
    summary.undatedDailyTotals = totals.undated;
    summary.lastShortSpan = statsOfLast(summary.dailyTotals, RangeSpan::shortDays);
    summary.lastLongSpan = statsOfLast(summary.dailyTotals, RangeSpan::longDays);
    if (!summary.dailyTotals.isEmpty())
        summary.allDays = statsFrom(summary.dailyTotals, summary.dailyTotals.first().date);

    summarizeBoluses(data.bolusRecords.rows, latestYear, summary);

    summary.primingCount = int(data.primingRecords.rows.size());
    const StoredNumber::Sum priming = StoredNumber::sum(columnOf(data.primingRecords.rows, RecordColumn::Value));
    summary.primingTotal = priming.text;
    summary.uncountablePrimings = priming.skipped;

    summary.alarms = alarmCountsOf(data.alarmRecords.rows);

    const QList<const StoredTable *> records = data.recordTables();
    summary.invalidDates = invalidDatesIn(records, latestYear);
    summary.hasRecords = std::any_of(records.cbegin(), records.cend(),
                                     [](const StoredTable *table) { return !table->rows.isEmpty(); });
    return summary;
}
