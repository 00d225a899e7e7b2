#include "recordsortproxy.h"

#include "pumpcolumns.h"

static bool asNumber(const QVariant &value, double *number)
{
    bool ok = false;
    *number = value.toString().toDouble(&ok);
    return ok;
}

bool recordCellLess(const QVariant &a, const QVariant &b)
{
    double x = 0;
    double y = 0;
    const bool aIsNumber = asNumber(a, &x);
    const bool bIsNumber = asNumber(b, &y);
    if (aIsNumber && bIsNumber)
        return x < y;
    if (aIsNumber != bIsNumber)
        return aIsNumber;
    return a.toString() < b.toString();
}

bool RecordSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() == RecordColumn::Date) {
        const auto cell = [](const QModelIndex &index, int column) { return index.siblingAtColumn(column).data(); };
        const QString leftDate = cell(left, RecordColumn::Date).toString();
        const QString rightDate = cell(right, RecordColumn::Date).toString();
        if (leftDate != rightDate)
            return leftDate < rightDate;
        return cell(left, RecordColumn::Time).toString() < cell(right, RecordColumn::Time).toString();
    }
    return recordCellLess(left.data(), right.data());
}
