#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Calendar days from first to last, both included; empty when either is invalid.
struct DayRange {
    QDate first;
    QDate last;
    bool cutToRecords = false; // a longer range asked for, cut to the days with records

    bool isEmpty() const;
    bool contains(const QDate &date) const;
    int days() const;
    // The days both ranges hold.
    DayRange intersected(const DayRange &other) const;
};

// The short and long spans the report's first page and the 概览 both name: 最近7天, 最近14天.
namespace RangeSpan {
inline constexpr int shortDays = 7;
inline constexpr int longDays = 14;
} // namespace RangeSpan

// The ranges a doctor picks from. "最近N天" are the N calendar days ending at the newest daily
// total, as on the report's first page (the newest record of any table when there is no total).
enum class RangeChoice { Last7Days, Last14Days, Last30Days, All, Custom };

QList<RangeChoice> rangeChoices();
QString rangeChoiceText(RangeChoice choice);

// The dates that place a range: the first and last valid record date of any table, and the
// newest daily total (invalid without one).
struct RangeAnchors {
    QDate firstRecord;
    QDate lastRecord;
    QDate newestTotal;
};

// The days a choice stands for. A custom range takes from and to in either order; without two
// valid dates it is empty, as are all ranges of a pump without dated records.
DayRange resolveRange(RangeChoice choice, const RangeAnchors &anchors, const QDate &from = {},
                      const QDate &to = {});
