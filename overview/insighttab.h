#pragma once

#include "pumpdatabase.h"
#include "pumprecords.h"
#include "rangerequest.h"

#include <QDate>
#include <QWidget>
#include <memory>

class PumpStore;

class CalendarView;
class QLabel;
class QTableWidget;
class RangeSelector;
class StackedBarChart;
class VisitsTable;
struct InsightFigures;

// The 概览 tab: one pump's clinical figures over a chosen range. It reads the pump only while
// shown, so browsing pumps on the panel's tab costs nothing here, and once per pump shown: a
// change of range only computes the figures again. Every change of the stored data comes
// through showPump.
class InsightTab : public QWidget
{
    Q_OBJECT

public:
    explicit InsightTab(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr);

    void showPump(const QString &bodyCode);
    // The range the tab shows, for a report of the same days.
    RangeRequest chosenRange() const;

signals:
    // A day of the 日历 was clicked: its records are wanted.
    void dayChosen(const QDate &day);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readPump();
    void showRange();
    void showFigures(const InsightFigures &figures);
    void showAlarms(const InsightFigures &figures);

    PumpDatabase database;
    QString bodyCode;
    bool stale = true;
    // The shown pump's rows, or why they could not be read.
    PumpRecords pump;
    QString unread;
    RangeSelector *range;
    QLabel *rangeText;
    QLabel *splitText;
    QLabel *bolusText;
    QLabel *siteText;
    QLabel *coverageText;
    StackedBarChart *dayChart;
    StackedBarChart *hourChart;
    QTableWidget *alarmTable;
    CalendarView *calendar;
    VisitsTable *visits;
};
