/*
 * Builds a table's headings by looking up each column's unit by position, so the columns must come
 * in the order that the column constants assume.
 */
#include "columnunits.h"

namespace ColumnUnits {

static QString unitOf(const QString &table, int column)
{
    if (table == PumpTables::parameters)
        return parameter(column);
    if (table == PumpTables::basalRates)
        return column >= BasalColumn::FirstPeriod ? basalRate : QString();
    if (table == PumpTables::registration) {
        switch (column) {
        case RegistrationColumn::Height: return height;
        case RegistrationColumn::Age: return age;
        case RegistrationColumn::Weight: return weight;
        default: return {};
        }
    }
    // A table not named above is treated as a record table, where only the value column can have a
    // unit.
    return column == RecordColumn::Value ? recordValue(table) : QString();
}

QStringList headings(const QString &table, const QStringList &columns)
{
    QStringList named;
    for (qsizetype column = 0; column < columns.size(); ++column)
        named << heading(columns.at(column), unitOf(table, int(column)));
    return named;
}

} // namespace ColumnUnits
