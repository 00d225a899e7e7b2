#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class PumpDatabase;

// One pump's rows of a record table in record order (RecordColumn), every column. False when the
// read fails; *rows is then empty, and nothing may be taken for "none stored".
bool readStoredRecords(PumpDatabase &db, const QString &table, const QString &bodyCode, QList<QVariantList> *rows);

// Adds rows to one of the seven tables, each with every column in binding order (pumpcolumns.h).
bool insertPumpRow(PumpDatabase &db, const QString &table, const QVariantList &row);
bool insertPumpRows(PumpDatabase &db, const QString &table, const QList<QVariantList> &rows);
