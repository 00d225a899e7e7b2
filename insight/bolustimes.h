#pragma once

#include "dayrange.h"
#include "recordtime.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// The meal windows by hour of the day: 早餐 05–10, 午餐 10–15, 晚餐 15–21, 夜间 21–05.
enum class MealWindow { Breakfast, Lunch, Dinner, Night };
inline constexpr int mealWindows = 4;
inline constexpr int hoursPerDay = 24;

MealWindow mealWindowOf(int hour);
// "早餐 05–10" and the like.
QString mealWindowText(MealWindow window);

// When in the day boluses were given over a range.
struct BolusTimes {
    std::array<int, hoursPerDay> perHour{};
    std::array<int, mealWindows> perWindow{};
    int boluses = 0;
    int daysWithoutBolus = 0; // days of the range the pump recorded something on, without any bolus
};

// Over the validly dated boluses of range; a day without a bolus is one of recordedDays (the days
// with any valid record): a day the pump wrote nothing on says nothing about boluses.
BolusTimes bolusTimes(const QList<QStringList> &bolusRecords, const DayRange &range,
                      const QSet<QDate> &recordedDays, const RecordTime::Latest &latestYear);
