#include "barslot.h"

#include "chartaxis.h"

#include <QHash>

static QString dayLabel(const QDate &date, const DayRange &range)
{
    const bool withYear = range.first.year() != range.last.year();
    if (range.days() <= dailyLabelDays)
        return ChartAxis::dateLabel(date, withYear);
    if (range.days() <= weeklyLabelDays)
        return date.dayOfWeek() == Qt::Monday ? ChartAxis::dateLabel(date, withYear) : QString();
    return date.day() == 1 ? date.toString(QStringLiteral("yyyy-MM")) : QString();
}

QList<BarSlot> daySplitSlots(const BasalBolusSplit &split, const DayRange &range)
{
    // Looked up by date because the split lists just the days it has, while the chart needs a
    // column for each calendar day.
    QHash<QDate, DaySplit> byDate;
    for (const DaySplit &day : split.days)
        byDate.insert(day.date, day);
    QList<BarSlot> columns;
    columns.reserve(range.days());
    // contains is false from the start for an empty range, which gives no columns.
    for (QDate date = range.first; range.contains(date); date = date.addDays(1)) {
        BarSlot slot{dayLabel(date, range), {}, false};
        if (const auto found = byDate.constFind(date); found != byDate.cend()) {
            slot.parts = {found->basal, found->bolus};
            slot.flagged = found->bolusOverTotal;
        }
        columns << slot;
    }
    return columns;
}

QList<BarSlot> bolusHourSlots(const BolusTimes &times)
{
    QList<BarSlot> columns;
    for (int hour = 0; hour < hoursPerDay; ++hour)
        columns << BarSlot{QString::number(hour), {double(times.perHour.at(hour))}, false};
    return columns;
}

QList<int> labelledColumns(const QList<BarSlot> &columns, double slotWidth, double labelWidth, double gap)
{
    QList<int> labelled;
    for (qsizetype i = columns.size() - 1; i >= 0; --i) {
        if (columns.at(i).label.isEmpty())
            continue;
        // Going backwards, the first entry is the label written last. With slots of 10, labels of
        // 30 and a gap of 5, labels need 35 and so stand 4 columns apart: of ten labelled columns
        // 9, 5 and 1 are kept.
        if (labelled.isEmpty() || (labelled.first() - i) * slotWidth >= labelWidth + gap)
            labelled.prepend(int(i));
    }
    return labelled;
}
