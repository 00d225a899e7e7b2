#include "calendardays.h"

#include "alarmweeks.h"
#include "pumpcolumns.h"
#include "pumprecords.h"
#include "recordtime.h"

#include <QHash>

#include <algorithm>

namespace {

// How many records of each day of the range a table holds.
QHash<QDate, int> recordsPerDay(const QList<QStringList> &records, const DayRange &range, const RecordTime::Latest &latestYear)
{
    QHash<QDate, int> perDay;
    for (const QStringList &record : records) {
        const QDate date =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear).date();
        if (range.contains(date))
            ++perDay[date];
    }
    return perDay;
}

} // namespace

QList<CalendarWeek> calendarWeeks(const PumpRecords &data, const InsightFigures &figures)
{
    const DayRange &range = figures.range;
    QList<CalendarWeek> weeks;
    if (range.isEmpty())
        return weeks;
    const RecordTime::Latest latestYear = data.latestYear();
    const QHash<QDate, int> boluses = recordsPerDay(data.bolusRecords.rows, range, latestYear);
    const QHash<QDate, int> totals = recordsPerDay(data.dailyTotalRecords.rows, range, latestYear);
    const QHash<QDate, int> primings = recordsPerDay(data.primingRecords.rows, range, latestYear);
    const QHash<QDate, int> alarms = recordsPerDay(data.alarmRecords.rows, range, latestYear);
    QHash<QDate, const DaySplit *> splits;
    for (const DaySplit &split : figures.split.days)
        splits.insert(split.date, &split);
    QHash<QDate, bool> fills; // by day: whether a fill of it ends a long interval
    for (const QDateTime &fill : figures.siteChanges.fills)
        fills.insert(fill.date(), false);
    for (const SiteInterval &interval : figures.siteChanges.intervals)
        if (interval.tooLong)
            fills[interval.to.date()] = true;

    for (QDate monday = weekStartOf(range.first); monday <= range.last; monday = monday.addDays(daysPerCalendarWeek)) {
        CalendarWeek week;
        for (int weekday = 0; weekday < daysPerCalendarWeek; ++weekday) {
            CalendarDay day;
            day.date = monday.addDays(weekday);
            day.inRange = range.contains(day.date);
            if (day.inRange) {
                day.hasRecords = boluses.contains(day.date) || totals.contains(day.date)
                                 || primings.contains(day.date) || alarms.contains(day.date);
                if (const DaySplit *split = splits.value(day.date)) {
                    day.total = split->total;
                    day.bolusOverTotal = split->bolusOverTotal;
                }
                day.boluses = boluses.value(day.date);
                day.alarms = alarms.value(day.date);
                day.siteChange = fills.contains(day.date);
                day.longSiteInterval = fills.value(day.date);
            }
            week.days << day;
        }
        weeks << week;
    }
    return weeks;
}

QList<QList<CalendarWeek>> calendarPages(const QList<CalendarWeek> &weeks, int weeksPerPage)
{
    QList<QList<CalendarWeek>> pages;
    // A page size of 0 or less would keep the loop below from advancing.
    weeksPerPage = std::max(weeksPerPage, 1);
    // 12 weeks at 5 per page give pages of 5, 5 and 2; no weeks give no pages.
    for (qsizetype first = 0; first < weeks.size(); first += weeksPerPage)
        pages << weeks.mid(first, weeksPerPage);
    return pages;
}
