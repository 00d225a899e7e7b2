#include "dailytotals.h"

#include "pumpcolumns.h"
#include "recordtime.h"
#include "storednumber.h"

#include <QDateTime>
#include <QMap>

DailyTotals latestDailyTotals(const QList<QStringList> &records, const RecordTime::Latest &latestYear)
{
    struct Latest {
        QTime time;
        double units = 0;
    };
    DailyTotals totals;
    QMap<QDate, Latest> byDate;
    int counted = 0;
    for (const QStringList &record : records) {
        const QDateTime moment =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear);
        const auto units = StoredNumber::value(record.at(RecordColumn::Value));
        if (!moment.isValid()) {
            ++totals.undated;
            continue;
        }
        if (!units) {
            ++totals.uncountable;
            continue;
        }
        ++counted;
        // Rows come in stored order, so a later row of the same time replaces the earlier.
        const auto found = byDate.find(moment.date());
        if (found == byDate.end() || found->time <= moment.time())
            byDate.insert(moment.date(), {moment.time(), *units});
    }
    totals.days.reserve(byDate.size());
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it)
        totals.days << DailyTotal{it.key(), it.value().units};
    totals.sameDayRowsSetAside = counted - int(totals.days.size());
    return totals;
}

QDate firstOfLastDays(const QDate &newest, int calendarDays)
{
    return newest.addDays(1 - calendarDays);
}
