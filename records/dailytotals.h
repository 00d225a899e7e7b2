#pragma once

#include "recordtime.h"

#include <QDate>
#include <QList>
#include <QStringList>

struct DailyTotal {
    QDate date;
    double units = 0;
};

// The daily totals of a pump's 日输注总量 rows, one per validly dated day, oldest first.
struct DailyTotals {
    QList<DailyTotal> days;
    int sameDayRowsSetAside = 0;
    int uncountable = 0; // validly dated rows whose total is not a number
    int undated = 0;     // rows whose date or time is not a real moment
};

// A pump writes a day's total at its end, so of two rows of one date the latest in the day is
// the total (ties: the one stored later).
DailyTotals latestDailyTotals(const QList<QStringList> &records, const RecordTime::Latest &latestYear);

// The first of the calendarDays days that end at newest: "最近7天" and "最近14天" are the 7 and
// 14 calendar days ending at the newest total.
QDate firstOfLastDays(const QDate &newest, int calendarDays);
