#pragma once

#include "pumpsummary.h"

#include <QList>
#include <QRectF>

class QPainter;

// The daily totals as bars on a calendar axis in the given rectangle: one slot per calendar day
// of at most the last maxDays days, an empty slot for a day without a total.
namespace DailyTotalChart {

inline constexpr int maxDays = 31;

// The first calendar day shown: the first total's, or maxDays before the newest.
QDate firstShownDay(const QList<DailyTotal> &totals);
// The days (0 = the first shown day) whose date is written under the axis: counted back from
// the newest, every how many days it takes for labels of labelWidth to clear each other.
QList<int> labelledSlots(int days, qreal slotWidth, qreal labelWidth);

// The scale's top and the date labels are ChartAxis's.
void draw(QPainter &painter, const QRectF &area, const QList<DailyTotal> &totals);

} // namespace DailyTotalChart
