#pragma once

#include <QFrame>

// Placeholder until the explorer panel lands.
class DataExplor : public QFrame
{
    Q_OBJECT
public:
    explicit DataExplor(QWidget *parent = nullptr);
    void refreshBolusRecords(const QString &bodyCode);
    void refreshDailyTotals(const QString &bodyCode);
    void refreshPrimingRecords(const QString &bodyCode);
    void refreshAlarmRecords(const QString &bodyCode);
    void refreshParameters(const QString &bodyCode);
    void refreshBasalRates(const QString &bodyCode);
    bool deletePumpData(const QString &bodyCode);
};
