#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The dates and times of records as the download stores them: "12年05月23日" and "14时30分".
// A pump sends invalid BCD as letters ("1a年05月23日"); such texts are not dates. Two-digit years
// are this century's; a year after the newest download (latestYear) is a garbled one, not 2099.
namespace RecordTime {

// The years a pump can record: its clock keeps two digits of the year.
inline constexpr int firstRecordYear = 2000;
inline constexpr int lastRecordYear = 2099;

// The latest moment a record can be dated: the end of a year, or more closely the pump's own
// clock at its newest download. A record dated later was not written by the pump as dated.
struct Latest {
    Latest(int year) : year(year) {} // implicit: a bare year is the usual limit
    Latest(int year, const QDateTime &moment) : year(year), moment(moment) {}
    int year;
    QDateTime moment; // invalid: the year alone limits
};

// The date of a stored date text, or an invalid QDate.
QDate date(const QString &stored, const Latest &latest);
// The time of a stored time text, or an invalid QTime.
QTime time(const QString &stored);
// The moment of a record's date and time texts; invalid unless both read and it is not later
// than latest.
QDateTime moment(const QString &date, const QString &time, const Latest &latest);
// Whether a record's date and time texts both read as a real moment.
bool isValid(const QString &date, const QString &time, const Latest &latest);

// "2025-01-05" and "2025-01-05 23:59", the one form the user reads dates and times in.
QString dateText(const QDate &date);
QString momentText(const QDateTime &moment);
// The moment of a text in that form, or an invalid QDateTime.
QDateTime momentFromText(const QString &text);
// The pump's clock as stored ("25-01-05 23:59") in that form; a text that is no such time as it is.
QString clockText(const QString &stored);

} // namespace RecordTime
