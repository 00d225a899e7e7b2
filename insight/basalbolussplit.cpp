#include "basalbolussplit.h"

#include "pumpcolumns.h"
#include "recordtime.h"
#include "storednumber.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr double percent = 100.0;
// Amounts are stored with one decimal; sums of them carry binary error (3.3 + 3.3 + 3.4 is not
// exactly 10.0), which must neither flag a day nor leave a speck of basal.
constexpr double amountTolerance = 0.0005;

struct DayBoluses {
    double units = 0;
    int count = 0;
};

std::optional<double> perDay(double sum, qsizetype days)
{
    if (days == 0)
        return std::nullopt;
    return sum / double(days);
}

} // namespace

std::optional<double> BasalBolusSplit::meanTotal() const
{
    return perDay(total, days.size());
}

std::optional<double> BasalBolusSplit::meanBasal() const
{
    return perDay(basal, days.size());
}

std::optional<double> BasalBolusSplit::meanBolus() const
{
    return perDay(bolus, days.size());
}

std::optional<double> BasalBolusSplit::basalPercent() const
{
    return shareOfTotal(basal);
}

std::optional<double> BasalBolusSplit::bolusPercent() const
{
    return shareOfTotal(bolus);
}

std::optional<double> BasalBolusSplit::shareOfTotal(double part) const
{
    if (total <= 0)
        return std::nullopt;
    return percent * part / total;
}

QList<QDate> BasalBolusSplit::flaggedDates() const
{
    QList<QDate> dates;
    for (const DaySplit &day : days)
        if (day.bolusOverTotal)
            dates << day.date;
    return dates;
}

BasalBolusSplit basalBolusSplit(const QList<DailyTotal> &totals, const QList<QStringList> &bolusRecords,
                                const QStringList &basalRates, const DayRange &range, const RecordTime::Latest &latestYear)
{
    BasalBolusSplit split;
    QHash<QDate, DayBoluses> boluses;
    for (const QStringList &record : bolusRecords) {
        const QDate date =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear).date();
        if (!range.contains(date))
            continue;
        const auto units = StoredNumber::value(record.at(RecordColumn::Value));
        if (!units) {
            ++split.uncountableBoluses;
            continue;
        }
        DayBoluses &day = boluses[date];
        day.units += *units;
        ++day.count;
    }
    for (const DailyTotal &total : totals) {
        if (!range.contains(total.date))
            continue;
        const DayBoluses day = boluses.take(total.date);
        const double rest = total.units - day.units;
        DaySplit one{total.date, total.units, day.units, rest > amountTolerance ? rest : 0.0, day.count,
                     rest < -amountTolerance};
        split.total += one.total;
        split.bolus += one.bolus;
        split.basal += one.basal;
        split.flaggedDays += one.bolusOverTotal ? 1 : 0;
        split.days << one;
    }
    for (const DayBoluses &left : std::as_const(boluses))
        split.bolusesWithoutTotal += left.count;
    if (!basalRates.isEmpty()) {
        const StoredNumber::Sum programmed = StoredNumber::sum(basalRates);
        split.emptyBasalPeriods = programmed.skipped;
        if (programmed.skipped < basalRates.size())
            split.programmedBasal = StoredNumber::value(programmed.text);
    }
    return split;
}
