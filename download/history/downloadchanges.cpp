/*
 * Compares two downloads by building the rows a save would write and checking them column by
 * column as text. A value thus counts as changed only if its stored text differs.
 */
#include "downloadchanges.h"

#include "downloadsave.h"
#include "pumpcolumns.h"
#include "pumptables.h"

namespace {

// An unknown table gives an empty list, and the changes then carry empty names.
QStringList columnNames(const QString &table)
{
    for (const PumpTables::Table &known : PumpTables::all())
        if (known.name == table)
            return known.columns;
    return {};
}

// Both rows must come from the same row function: the loop runs over current and reads previous at
// the same index, which must exist.
QList<ValueChange> differences(const QString &table, const QVariantList &previous, const QVariantList &current,
                               int firstColumn)
{
    const QStringList names = columnNames(table);
    QList<ValueChange> changes;
    // The index stays that of the full row even when leading columns are skipped, so
    // ValueChange::column fits the column enumerations.
    for (int column = firstColumn; column < current.size(); ++column) {
        const QString before = previous.at(column).toString();
        const QString after = current.at(column).toString();
        if (before != after)
            changes << ValueChange{column, names.value(column), before, after};
    }
    return changes;
}

} // namespace

DownloadChanges compareDownloads(const DownloadedData &previous, const DownloadedData &current)
{
    DownloadChanges changes;
    // The body code and the system time come before the first setting.
    changes.parameters = differences(PumpTables::parameters, parameterRow(previous), parameterRow(current),
                                     ParameterColumn::BoxVolume);
    changes.basalPeriods = differences(PumpTables::basalRates, basalRow(previous), basalRow(current),
                                       BasalColumn::FirstPeriod);
    return changes;
}
