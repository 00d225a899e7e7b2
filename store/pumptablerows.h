#pragma once

#include "pumptables.h"
#include "severalselects.h"

#include <QString>
#include <QStringList>

#include <functional>

class PumpDatabase;

// Hands a pump's rows of one of the seven tables to visit one by one, forward only, as they are
// read: each row as the stored texts in the order of the table's columns (found by name: a table
// made elsewhere may hold them in another order); the records in their stored order. A text equal
// to the one above it in its column shares that row's string. False when the read fails, with
// error saying why, or when visit returns false, which stops it.
bool forEachPumpRow(PumpDatabase &db, const PumpTables::Table &table, const QString &bodyCode,
                    const std::function<bool(const QStringList &row)> &visit, QString *error);

// The same rows from the answer of the table's select (storedTableSelect()) read with others:
// false, with error saying why, when the answer lacks one of the table's columns.
bool pumpTableRows(const PumpTables::Table &table, const SelectAnswer &answer, QList<QStringList> *rows,
                   QString *error);
