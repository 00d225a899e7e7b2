#pragma once

#include "dayrange.h"

#include <QList>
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
    int daysWithoutBolus = 0; // calendar days of the range the records cover without any bolus
};

// Over the validly dated boluses of range; days without a bolus are counted within coveredDays
// (the range cut to the span of the pump's records), not before its first record.
BolusTimes bolusTimes(const QList<QStringList> &bolusRecords, const DayRange &range, const DayRange &coveredDays,
                      int latestYear);
