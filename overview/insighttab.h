#pragma once

#include "pumpdatabase.h"

#include <QWidget>

class QLabel;
class QTableWidget;
class RangeSelector;
class StackedBarChart;
class VisitsTable;
struct InsightFigures;

// The 概览 tab: one pump's clinical figures over a chosen range. It reads the pump only while
// shown, so browsing pumps on the panel's tab costs nothing here.
class InsightTab : public QWidget
{
    Q_OBJECT

public:
    explicit InsightTab(QWidget *parent = nullptr);

    void showPump(const QString &bodyCode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void showFigures(const InsightFigures &figures);
    void showAlarms(const InsightFigures &figures);

    PumpDatabase database;
    QString bodyCode;
    bool stale = true;
    RangeSelector *range;
    QLabel *rangeText;
    QLabel *splitText;
    QLabel *bolusText;
    QLabel *siteText;
    QLabel *coverageText;
    StackedBarChart *dayChart;
    StackedBarChart *hourChart;
    QTableWidget *alarmTable;
    VisitsTable *visits;
};
