#pragma once

#include <QSortFilterProxyModel>
#include <QVariant>

// Whether cell a sorts before cell b: numbers by value, other texts as text, numbers before texts.
bool recordCellLess(const QVariant &a, const QVariant &b);

// A record table as the user sorts it by a header click: in storage order until then. Dates sort
// together with their time, so a day's records keep their order within the day.
class RecordSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
