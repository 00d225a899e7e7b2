#include "alarmweeks.h"

#include "pumpcolumns.h"
#include "recordtime.h"

#include <QHash>

#include <algorithm>

QDate weekStartOf(const QDate &date)
{
    // Monday is 1, so a Wednesday (3) moves back 2 days and a Monday stays.
    return date.addDays(Qt::Monday - date.dayOfWeek());
}

DayRange weekDaysIn(const QDate &weekStart, const DayRange &range)
{
    return DayRange{weekStart, weekStart.addDays(daysPerWeek - 1)}.intersected(range);
}

AlarmWeeks alarmWeeks(const QList<QStringList> &alarmRecords, const DayRange &range, const RecordTime::Latest &latestYear)
{
    AlarmWeeks weeks;
    if (range.isEmpty())
        return weeks;
    const QDate firstWeek = weekStartOf(range.first);
    for (QDate week = firstWeek; week <= range.last; week = week.addDays(daysPerWeek))
        weeks.weekStarts << week;
    QHash<QString, AlarmSeries> byName;
    for (const QStringList &record : alarmRecords) {
        const QDate date =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear).date();
        if (!range.contains(date))
            continue;
        const QString &name = record.at(RecordColumn::Value);
        auto found = byName.find(name);
        if (found == byName.end())
            found = byName.insert(name, AlarmSeries{name, QList<int>(weeks.weekStarts.size(), 0), 0});
        ++found->perWeek[firstWeek.daysTo(date) / daysPerWeek];
        ++found->total;
    }
    weeks.series = byName.values();
    std::sort(weeks.series.begin(), weeks.series.end(), [](const AlarmSeries &a, const AlarmSeries &b) {
        return a.total != b.total ? a.total > b.total : a.name < b.name;
    });
    return weeks;
}
