#include "recordsortproxy.h"

#include "columnunits.h"
#include "pumpcolumns.h"
#include "recordtime.h"
#include "storednumber.h"

#include <QDate>

using StoredNumber::amountDecimals;

static bool asNumber(const QVariant &value, double *number)
{
    bool ok = false;
    *number = value.toString().toDouble(&ok);
    return ok;
}

// Numbers compare by value, so "9" comes before "10", which as text would be the other way round.
bool recordCellLess(const QVariant &a, const QVariant &b)
{
    double x = 0;
    double y = 0;
    const bool aIsNumber = asNumber(a, &x);
    const bool bIsNumber = asNumber(b, &y);
    if (aIsNumber && bIsNumber)
        return x < y;
    // Exactly one is a number here. Keeping numbers apart from texts gives mixed columns one
    // consistent order.
    if (aIsNumber != bIsNumber)
        return aIsNumber;
    return a.toString() < b.toString();
}

RecordSortProxy::RecordSortProxy(const QString &table, QObject *parent)
    : QSortFilterProxyModel(parent), m_valueUnit(ColumnUnits::recordValue(table)),
      m_latestYear(QDate::currentDate().year())
{
}

QDateTime RecordSortProxy::momentAt(const QModelIndex &source) const
{
    const auto cell = [&](int column) { return source.siblingAtColumn(column).data().toString(); };
    return RecordTime::moment(cell(RecordColumn::Date), cell(RecordColumn::Time), m_latestYear);
}

QVariant RecordSortProxy::data(const QModelIndex &index, int role) const
{
    const int column = index.column();
    // Without a unit the value column is not treated as an amount and keeps its stored text and
    // default alignment.
    const bool amount = column == RecordColumn::Value && !m_valueUnit.isEmpty();
    if (role == Qt::TextAlignmentRole && (column == RecordColumn::Number || amount))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || (column != RecordColumn::Date && column != RecordColumn::Time && !amount))
        return QSortFilterProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (amount) {
        const auto value = StoredNumber::value(source.data().toString());
        // A value that does not parse as a number is shown as stored.
        return value ? StoredNumber::rounded(*value, amountDecimals) : source.data();
    }
    // A record without a real moment shows its stored texts, as the pump sent them.
    const QDateTime moment = momentAt(source);
    if (!moment.isValid())
        return source.data();
    return column == RecordColumn::Date ? RecordTime::dateText(moment.date()) : moment.time().toString(QStringLiteral("hh:mm"));
}

QVariant RecordSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant heading = QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != RecordColumn::Value)
        return heading;
    return ColumnUnits::heading(heading.toString(), m_valueUnit);
}

bool RecordSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() == RecordColumn::Date) {
        const QDateTime leftMoment = momentAt(left);
        const QDateTime rightMoment = momentAt(right);
        // Exactly one side has a real moment, and that one sorts first in ascending order.
        if (leftMoment.isValid() != rightMoment.isValid())
            return leftMoment.isValid();
        if (leftMoment.isValid())
            return leftMoment < rightMoment;
        // Neither record has a real moment, so the stored date texts decide.
        const auto cell = [](const QModelIndex &index, int column) { return index.siblingAtColumn(column).data(); };
        return cell(left, RecordColumn::Date).toString() < cell(right, RecordColumn::Date).toString();
    }
    return recordCellLess(left.data(), right.data());
}

void RecordSortProxy::setDay(const QDate &day)
{
    // Setting the same day again skips filtering every row anew.
    if (day == m_day)
        return;
    m_day = day;
    invalidateFilter();
}

bool RecordSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_day.isValid())
        return true;
    // A record without a real moment yields an invalid date, which never equals the valid m_day,
    // so a day filter hides it.
    return momentAt(sourceModel()->index(sourceRow, RecordColumn::Date, sourceParent)).date() == m_day;
}
