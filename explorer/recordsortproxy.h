#pragma once

#include <QDateTime>
#include <QSortFilterProxyModel>
#include <QVariant>

// Whether cell a sorts before cell b: numbers by value, other texts as text, numbers before texts.
bool recordCellLess(const QVariant &a, const QVariant &b);

// A record table as the user reads and sorts it: in storage order until a header click. Dates
// sort together with their time, so a day's records keep their order within the day, and records
// without a real moment come last. Dates and times show as "2025-01-05" and "23:59", amounts with
// one decimal and right-aligned, the headings with their units; the stored texts stay underneath.
class RecordSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // table names the record table, for the unit of its value column.
    RecordSortProxy(const QString &table, QObject *parent);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shows only the records of day; an invalid day shows them all again.
    void setDay(const QDate &day);
    QDate day() const { return m_day; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // The moment of a source row's record; invalid when its date or time is none.
    QDateTime momentAt(const QModelIndex &source) const;

    QString m_valueUnit;
    // Records are read against the year the table was made in (the clock is read once, not per
    // cell): a later two-digit year is a garbled one.
    int m_latestYear;
    QDate m_day;
};
