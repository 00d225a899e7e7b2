#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class PumpDatabase;

// One pump's rows as statement (one bound value: the body code) selects them, every column.
// False when the select fails; *rows is then empty.
bool readPumpRows(PumpDatabase &db, const QString &statement, const QString &bodyCode, QList<QVariantList> *rows);
