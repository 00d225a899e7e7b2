#pragma once

#include "calendardays.h"

#include <QList>

class QPainter;
struct PumpRecords;

// One printed page of the 日历: its range and the weeks on it.
struct CalendarPrint {
    DayRange range;
    QList<CalendarWeek> weeks;
    bool continued = false;
};

// The figures' range on pages of up to 5 weeks; one page, saying so, when the range is empty.
QList<CalendarPrint> calendarPrints(const PumpRecords &data, const InsightFigures &figures);

void drawCalendarPage(QPainter &painter, const CalendarPrint &page);
