#pragma once

#include <QDate>
#include <QString>

// The dates and times of records as the download stores them: "12年05月23日" and "14时30分".
// A pump sends invalid BCD as letters ("1a年05月23日"); such texts are not dates.
namespace RecordTime {

// The date of a stored date text, or an invalid QDate. Two-digit years are this century's.
QDate date(const QString &stored);
// Whether a stored time text is a time of day.
bool isTime(const QString &stored);
// Whether a record's date and time texts both read as a real moment.
bool isValid(const QString &date, const QString &time);

} // namespace RecordTime
