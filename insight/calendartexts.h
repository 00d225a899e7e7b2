#pragma once

#include "calendardays.h"

#include <QString>
#include <QStringList>

// A calendar day as the screen and the printed page show it, each figure with its unit.
namespace CalendarText {

// "一" to "日", Monday first.
QStringList weekdayNames();
// "01-05"; the range above the calendar names the year.
QString dayLabel(const QDate &date);
// The day's figures, one per line, the flags last; none for a day without records.
QStringList figureLines(const CalendarDay &day);

} // namespace CalendarText
