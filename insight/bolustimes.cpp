#include "bolustimes.h"

#include "pumpcolumns.h"
#include "recordtime.h"

#include <QSet>

namespace {

struct Window {
    MealWindow window;
    int fromHour;
    int toHour; // exclusive
    const char *name;
};

// Night wraps round midnight: it is every hour the three meals leave.
constexpr Window meals[] = {
    {MealWindow::Breakfast, 5, 10, "早餐"},
    {MealWindow::Lunch, 10, 15, "午餐"},
    {MealWindow::Dinner, 15, 21, "晚餐"},
    {MealWindow::Night, 21, 5, "夜间"},
};

} // namespace

MealWindow mealWindowOf(int hour)
{
    // Start hours belong to the window and end hours do not: 10 is lunch. The night row fails the
    // first test, as 21 is not below 5, and is reached through the fallback.
    for (const Window &meal : meals)
        if (meal.fromHour < meal.toHour && hour >= meal.fromHour && hour < meal.toHour)
            return meal.window;
    return MealWindow::Night;
}

QString mealWindowText(MealWindow window)
{
    const Window &meal = meals[int(window)];
    return QStringLiteral("%1 %2–%3")
        .arg(QString::fromUtf8(meal.name))
        .arg(meal.fromHour, 2, 10, QLatin1Char('0'))
        .arg(meal.toHour, 2, 10, QLatin1Char('0'));
}

BolusTimes bolusTimes(const QList<QStringList> &bolusRecords, const DayRange &range,
                      const QSet<QDate> &recordedDays, const RecordTime::Latest &latestYear)
{
    BolusTimes times;
    QSet<QDate> bolusDays;
    for (const QStringList &record : bolusRecords) {
        const QDateTime moment =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear);
        if (!range.contains(moment.date()))
            continue;
        const int hour = moment.time().hour();
        ++times.perHour[hour];
        ++times.perWindow[int(mealWindowOf(hour))];
        ++times.boluses;
        bolusDays.insert(moment.date());
    }
    for (const QDate &day : recordedDays)
        times.daysWithoutBolus += range.contains(day) && !bolusDays.contains(day) ? 1 : 0;
    return times;
}
