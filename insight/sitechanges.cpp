#include "sitechanges.h"

#include "pumpcolumns.h"
#include "recordtime.h"

#include <algorithm>

namespace {

constexpr qint64 secondsPerHour = 3600;
constexpr double secondsPerDay = 86400.0;

QList<QDateTime> fillsOf(const QList<QStringList> &primingRecords, const RecordTime::Latest &latestYear)
{
    QList<QDateTime> primings;
    primings.reserve(primingRecords.size());
    for (const QStringList &record : primingRecords) {
        const QDateTime moment =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear);
        if (moment.isValid())
            primings << moment;
    }
    std::sort(primings.begin(), primings.end());
    QList<QDateTime> fills;
    for (qsizetype i = 0; i < primings.size(); ++i) {
        const QDateTime &moment = primings.at(i);
        if (i == 0 || primings.at(i - 1).date() != moment.date()
            || primings.at(i - 1).secsTo(moment) > fillGapHours * secondsPerHour)
            fills << moment;
    }
    return fills;
}

} // namespace

SiteChanges siteChanges(const QList<QStringList> &primingRecords, const DayRange &range, const RecordTime::Latest &latestYear)
{
    SiteChanges changes;
    std::optional<QDateTime> before; // the last fill before the range
    for (const QDateTime &fill : fillsOf(primingRecords, latestYear)) {
        if (range.contains(fill.date()))
            changes.fills << fill;
        else if (!range.isEmpty() && fill.date() < range.first)
            before = fill;
    }
    QList<QDateTime> ends = changes.fills;
    if (before && !ends.isEmpty())
        ends.prepend(*before);
    double sum = 0;
    for (qsizetype i = 1; i < ends.size(); ++i) {
        const QDateTime &from = ends.at(i - 1);
        const QDateTime &to = ends.at(i);
        const double days = double(from.secsTo(to)) / secondsPerDay;
        const bool tooLong = days > longestUsualSiteDays;
        changes.intervals << SiteInterval{from, to, days, tooLong};
        changes.tooLong += tooLong ? 1 : 0;
        changes.longestDays = std::max(changes.longestDays.value_or(days), days);
        sum += days;
    }
    if (!changes.intervals.isEmpty())
        changes.meanDays = sum / double(changes.intervals.size());
    return changes;
}
