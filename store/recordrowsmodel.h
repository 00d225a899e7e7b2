#pragma once

#include "recordrows.h"

#include <QAbstractTableModel>
#include <QHash>

// A record table of one pump for a view: the rows read in one go, so no select stays open. Edits
// made through a view stay in the model until the next rows replace them; nothing writes them back.
class RecordRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    RecordRowsModel(const QString &table, QObject *parent = nullptr);

    QString tableName() const { return m_table; }
    // Replaces the rows (and drops the edits) in one reset.
    void setRows(RecordRows rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QString m_table;
    RecordRows m_rows;
    QHash<std::pair<int, int>, QVariant> m_edits;
};
