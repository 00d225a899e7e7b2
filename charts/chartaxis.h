#pragma once

#include <QDate>
#include <QString>

// The arithmetic of a chart's axes that the printed report and the 概览 tab share.
namespace ChartAxis {

// A round top for a scale just above the highest bar: 10, 15, 20, 25, 30, 40, 50, 60, 80, 100, ...
double scaleTop(double highest);
// "01-05", or "2025-01-05" where the shown days cross a year.
QString dateLabel(const QDate &date, bool withYear);

} // namespace ChartAxis
