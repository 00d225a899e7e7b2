#pragma once

#include "calendardays.h"

#include <QDate>
#include <QWidget>

class QGridLayout;
class QLabel;

// The 日历: one cell per day of the range, Monday first, with the day's figures. A day with
// records can be clicked to see them; a flagged day stands out.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarView(QWidget *parent = nullptr);

    void setWeeks(const QList<CalendarWeek> &weeks);

signals:
    void dayChosen(const QDate &day);

private:
    QWidget *dayCell(const CalendarDay &day);

    QWidget *grid;
    QGridLayout *cells;
    QLabel *emptyText;
};
