#pragma once

#include <QDateTime>
#include <QString>

// Beyond this the pump's records carry times a clinician would misread.
inline constexpr int pumpClockToleranceMinutes = 5;

// The warning the pump's system time ("yy-mm-dd hh:mm", BCD digits, the year read as 20yy)
// deserves against the workstation's clock now; empty when the two agree within the tolerance.
QString pumpClockWarning(const QString &systemTime, const QDateTime &now);
