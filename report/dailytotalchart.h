#pragma once

#include "pumpsummary.h"

#include <QRectF>

class QPainter;

// The daily totals as bars by date in the given rectangle, at most the last maxDays recorded days.
namespace DailyTotalChart {

inline constexpr int maxDays = 31;

void draw(QPainter &painter, const QRectF &area, const QList<DailyTotal> &totals);

} // namespace DailyTotalChart
