#pragma once

#include "calendardays.h"

#include <QDate>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

// The 日历: one cell per day of the range, Monday first, with the day's figures, up to 5 weeks
// a page as printed; it opens on the newest page. A day with records can be clicked to see them;
// a flagged day stands out.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarView(QWidget *parent = nullptr);

    void setWeeks(const QList<CalendarWeek> &weeks);

signals:
    void dayChosen(const QDate &day);

private:
    void showPage(qsizetype page);
    QWidget *dayCell(const CalendarDay &day);

    QList<QList<CalendarWeek>> pages;
    qsizetype shownPage = 0;
    QWidget *grid;
    QGridLayout *cells;
    QLabel *emptyText;
    QPushButton *previousPage;
    QPushButton *nextPage;
    QLabel *pageText;
};
