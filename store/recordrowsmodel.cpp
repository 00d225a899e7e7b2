/*
 * Serves a held set of record rows to Qt views and keeps edits in a separate map keyed by row and
 * column, leaving the rows themselves untouched. A read looks in the map first and falls back to
 * the rows.
 */
#include "recordrowsmodel.h"

RecordRowsModel::RecordRowsModel(const QString &table, QObject *parent) : QAbstractTableModel(parent), m_table(table)
{
}

void RecordRowsModel::setRows(RecordRows rows)
{
    // Both changes belong inside the reset, since views ask for counts and cells again after it.
    // Edits are keyed by position, so any left over would cover unrelated cells of the new rows.
    beginResetModel();
    m_rows = std::move(rows);
    m_edits.clear();
    endResetModel();
}

int RecordRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int RecordRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.columnCount();
}

QVariant RecordRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (!m_edits.isEmpty()) {
        const auto edited = m_edits.constFind({index.row(), index.column()});
        if (edited != m_edits.constEnd())
            return *edited;
    }
    return m_rows.value(index.row(), index.column());
}

QVariant RecordRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_rows.columnCount())
        return m_rows.columns().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordRowsModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool RecordRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // A second edit of the same cell replaces the first.
    m_edits.insert({index.row(), index.column()}, value);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
