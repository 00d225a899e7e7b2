#pragma once

#include "insightfigures.h"

#include <QString>
#include <QStringList>

// The overview's figures as the lines a doctor reads, each number with its unit.
namespace InsightText {

// "2025-01-05 至 2025-01-18（14 天）".
QString range(const DayRange &days);
// An amount as "12.3 U"; a share as "45%" ("—" without one).
QString units(double value);
QString share(const std::optional<double> &percent);
QStringList split(const BasalBolusSplit &split);
// The split's warnings only: flagged days and boluses left out.
QStringList splitNotes(const BasalBolusSplit &split);
// The dose line, or why there is none: no weight, or one outside the registration's bounds.
QString dosePerKilogram(const std::optional<double> &dose, const QString &storedWeight);
QString noDoseReason(const QString &storedWeight);
QStringList bolusTimes(const BolusTimes &times);
QStringList siteChanges(const SiteChanges &changes);
// One line per record table: its dates, days with records and invalid dates; then the span.
QStringList coverage(const DataCoverage &coverage);
// A weekly column's heading, a line each: the week's first day in the range, "至" its last (unless
// the same), and "仅N天" where the range cuts the week. Dates are "01-05", or "2025-01-05" with the year.
QStringList weekHeading(const QDate &weekStart, const DayRange &range, bool withYear);
// The shown name of an alarm: an alarm code without a name is stored empty.
QString alarmName(const QString &stored);

} // namespace InsightText
