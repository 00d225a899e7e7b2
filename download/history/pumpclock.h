#pragma once

#include <QDateTime>
#include <QString>

// Beyond this the pump's records carry times a clinician would misread.
inline constexpr int pumpClockToleranceMinutes = 5;

// The pump's system time ("yy-mm-dd hh:mm", BCD digits, the year read as 20yy) as a wall-clock
// reading; invalid when a field is not two decimal digits or names no real day or minute.
QDateTime pumpClockTime(const QString &systemTime);

// The warning the pump's system time deserves against the workstation's clock now, saying whether
// the pump is fast or slow and by how much; empty when the two agree within the tolerance.
QString pumpClockWarning(const QString &systemTime, const QDateTime &now);

// The note of a download whose bytes came without the time they were received.
inline const QString clockNotCompared = QStringLiteral("采集时间未知，未比较泵时钟");

// Does a download's clock note say the pump's clock was off (not merely unknown or in agreement)?
bool pumpClockWasOff(const QString &note);
