#pragma once

#include "pumptables.h"

#include <QStringList>

// Columns of the patient list: the pump and its user, then one record count per record table.
namespace PatientColumn {
enum Column : int {
    BodyCode,
    UserName,
    Sex,
    Age,
    DownloadTime,
    FirstCount, // the count of countedTables().at(column - FirstCount)
    Count = FirstCount + 4
};

// The record tables whose rows are counted, in column order (the panel's refresh order).
inline const QStringList &countedTables()
{
    static const QStringList tables{PumpTables::bolusRecords, PumpTables::dailyTotalRecords,
                                    PumpTables::primingRecords, PumpTables::alarmRecords};
    return tables;
}
} // namespace PatientColumn
