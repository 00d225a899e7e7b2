#include "pumpsummary.h"

#include "pumpcolumns.h"
#include "recordtime.h"
#include "storednumber.h"

#include <QHash>
#include <QMap>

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

static QDate validDate(const QStringList &record)
{
    if (!RecordTime::isValid(record.at(RecordColumn::Date), record.at(RecordColumn::Time)))
        return {};
    return RecordTime::date(record.at(RecordColumn::Date));
}

static QList<DailyTotal> dailyTotalsOf(const QList<QStringList> &records)
{
    QMap<QDate, double> byDate;
    for (const QStringList &record : records) {
        const QDate date = validDate(record);
        const auto units = StoredNumber::value(record.at(RecordColumn::Value));
        if (date.isValid() && units)
            byDate.insert(date, *units);
    }
    QList<DailyTotal> totals;
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it)
        totals << DailyTotal{it.key(), it.value()};
    return totals;
}

static std::optional<DailyTotalStats> statsOfLast(const QList<DailyTotal> &totals, qsizetype days)
{
    if (totals.isEmpty())
        return std::nullopt;
    const qsizetype first = std::max<qsizetype>(0, totals.size() - days);
    DailyTotalStats stats;
    stats.lowest = stats.highest = totals.at(first).units;
    double sum = 0;
    for (qsizetype i = first; i < totals.size(); ++i) {
        const double units = totals.at(i).units;
        sum += units;
        stats.lowest = std::min(stats.lowest, units);
        stats.highest = std::max(stats.highest, units);
    }
    stats.days = int(totals.size() - first);
    stats.mean = sum / stats.days;
    return stats;
}

static void summarizeBoluses(const QList<QStringList> &records, PumpSummary &summary)
{
    summary.bolusCount = int(records.size());
    QDate first, last;
    int dated = 0;
    double doses = 0;
    int dosed = 0;
    for (const QStringList &record : records) {
        if (const QDate date = validDate(record); date.isValid()) {
            ++dated;
            first = first.isValid() ? std::min(first, date) : date;
            last = last.isValid() ? std::max(last, date) : date;
        }
        if (const auto units = StoredNumber::value(record.at(RecordColumn::Value))) {
            doses += *units;
            ++dosed;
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
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    if (sorted.size() <= PumpSummary::listedAlarms)
        return sorted;
    AlarmCount rest{otherAlarms, 0};
    for (qsizetype i = PumpSummary::listedAlarms; i < sorted.size(); ++i)
        rest.count += sorted.at(i).count;
    sorted.resize(PumpSummary::listedAlarms);
    sorted << rest;
    return sorted;
}

static int invalidDatesIn(const QList<const StoredTable *> &tables)
{
    int invalid = 0;
    for (const StoredTable *table : tables)
        for (const QStringList &record : table->rows)
            invalid += RecordTime::isValid(record.at(RecordColumn::Date), record.at(RecordColumn::Time)) ? 0 : 1;
    return invalid;
}

PumpSummary summarize(const PumpReportData &data)
{
    PumpSummary summary;
    if (!data.basalRates.rows.isEmpty()) {
        const QStringList &row = data.basalRates.rows.first();
        summary.basalRates = row.mid(BasalColumn::FirstPeriod, BasalColumn::periods);
        summary.basalTotal = StoredNumber::sum(summary.basalRates);
    }

    summary.dailyTotals = dailyTotalsOf(data.dailyTotalRecords.rows);
    summary.lastShortSpan = statsOfLast(summary.dailyTotals, PumpSummary::shortSpan);
    summary.lastLongSpan = statsOfLast(summary.dailyTotals, PumpSummary::longSpan);
    summary.allDays = statsOfLast(summary.dailyTotals, summary.dailyTotals.size());

    summarizeBoluses(data.bolusRecords.rows, summary);

    summary.primingCount = int(data.primingRecords.rows.size());
    summary.primingTotal = StoredNumber::sum(columnOf(data.primingRecords.rows, RecordColumn::Value));

    summary.alarms = alarmCountsOf(data.alarmRecords.rows);

    const QList<const StoredTable *> records = data.recordTables();
    summary.invalidDates = invalidDatesIn(records);
    summary.hasRecords = std::any_of(records.cbegin(), records.cend(),
                                     [](const StoredTable *table) { return !table->rows.isEmpty(); });
    return summary;
}
