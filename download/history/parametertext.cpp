/*
 * Sends the system time through the clock formatter and gives any other stored parameter the unit
 * of its column.
 */
#include "parametertext.h"

#include "columnunits.h"
#include "pumpcolumns.h"
#include "recordtime.h"

QString shownParameterText(int column, const QString &stored)
{
    if (column == ParameterColumn::SystemTime)
        return RecordTime::clockText(stored);
    return ColumnUnits::withUnit(stored, ColumnUnits::parameter(column));
}
