#include "dayrange.h"

#include "dailytotals.h"

#include <algorithm>

namespace {

constexpr int longDays = 30;

int calendarDaysOf(RangeChoice choice)
{
    switch (choice) {
    case RangeChoice::Last7Days:
        return RangeSpan::shortDays;
    case RangeChoice::Last14Days:
        return RangeSpan::longDays;
    case RangeChoice::Last30Days:
        return longDays;
    case RangeChoice::All:
    case RangeChoice::Custom:
        break;
    }
    return 0;
}

} // namespace

bool DayRange::isEmpty() const
{
    return !first.isValid() || !last.isValid() || first > last;
}

bool DayRange::contains(const QDate &date) const
{
    return !isEmpty() && date.isValid() && date >= first && date <= last;
}

int DayRange::days() const
{
    // daysTo counts the steps between the dates, so the first day is added: 5 to 18 January is 13
    // steps and 14 days.
    return isEmpty() ? 0 : int(first.daysTo(last)) + 1;
}

DayRange DayRange::intersected(const DayRange &other) const
{
    if (isEmpty() || other.isEmpty())
        return {};
    // Ranges that do not meet come out reversed, which isEmpty reports as empty: 1 to 5 and 10 to
    // 12 January give 10 to 5.
    return {std::max(first, other.first), std::min(last, other.last)};
}

QList<RangeChoice> rangeChoices()
{
    return {RangeChoice::Last7Days, RangeChoice::Last14Days, RangeChoice::Last30Days, RangeChoice::All,
            RangeChoice::Custom};
}

QString rangeChoiceText(RangeChoice choice)
{
    switch (choice) {
    case RangeChoice::All:
        return QStringLiteral("全部");
    case RangeChoice::Custom:
        return QStringLiteral("自定义");
    default:
        return QStringLiteral("最近%1天").arg(calendarDaysOf(choice));
    }
}

DayRange resolveRange(RangeChoice choice, const RangeAnchors &anchors, const QDate &from, const QDate &to)
{
    // Comes before the check of the anchors, so that two typed dates name a range even for a pump
    // without dated records.
    if (choice == RangeChoice::Custom) {
        if (!from.isValid() || !to.isValid())
            return {};
        return {std::min(from, to), std::max(from, to)};
    }
    if (!anchors.firstRecord.isValid() || !anchors.lastRecord.isValid())
        return {};
    if (choice == RangeChoice::All)
        return {anchors.firstRecord, anchors.lastRecord};
    const QDate newest = anchors.newestTotal.isValid() ? anchors.newestTotal : anchors.lastRecord;
    return {firstOfLastDays(newest, calendarDaysOf(choice)), newest};
}
