#include "dataexplor.h"

DataExplor::DataExplor(QWidget *parent) : QFrame(parent) {}
void DataExplor::refreshBolusRecords(const QString &) {}
void DataExplor::refreshDailyTotals(const QString &) {}
void DataExplor::refreshPrimingRecords(const QString &) {}
void DataExplor::refreshAlarmRecords(const QString &) {}
void DataExplor::refreshParameters(const QString &) {}
void DataExplor::refreshBasalRates(const QString &) {}
bool DataExplor::deletePumpData(const QString &) { return false; }
