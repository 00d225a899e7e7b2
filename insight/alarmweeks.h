#pragma once

#include "dayrange.h"
#include "recordtime.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One alarm name's count in each week of a range.
struct AlarmSeries {
    QString name; // as stored; an alarm code without a name is stored empty
    QList<int> perWeek;
    int total = 0;
};

inline constexpr int daysPerWeek = 7;

// Weeks run Monday to Sunday; the first and last week of a range may be cut by it.
struct AlarmWeeks {
    QList<QDate> weekStarts; // the Monday of every week the range touches, oldest first
    QList<AlarmSeries> series; // most frequent first, then by name
};

QDate weekStartOf(const QDate &date);
// The days of the week from weekStart that the range holds: fewer than seven where it cuts the week.
DayRange weekDaysIn(const QDate &weekStart, const DayRange &range);
AlarmWeeks alarmWeeks(const QList<QStringList> &alarmRecords, const DayRange &range, const RecordTime::Latest &latestYear);
