/*
 * Turns a selection into tab-separated lines in two passes: the first collects cell texts by row
 * and the set of columns used, the second writes the header and rows over those columns. No
 * selected cells give an empty string, without a header.
 */
#include "selectiontext.h"

#include <QAbstractItemModel>
#include <QMap>
#include <QSet>

#include <algorithm>

// Each separator becomes one space, so a CR LF pair leaves two.
static QString field(const QVariant &value)
{
    QString text = value.toString();
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

QString selectionText(const QAbstractItemModel &model, const QModelIndexList &cells)
{
    if (cells.isEmpty())
        return {};
    QSet<int> columnSet;
    // QMap iterates in key order, so rows come out top to bottom however they were selected.
    QMap<int, QMap<int, QString>> rows; // row -> column -> text
    for (const QModelIndex &cell : cells) {
        columnSet.insert(cell.column());
        rows[cell.row()][cell.column()] = field(cell.data());
    }
    QList<int> columns(columnSet.begin(), columnSet.end());
    std::sort(columns.begin(), columns.end());

    QStringList lines;
    QStringList header;
    for (int column : columns)
        header << field(model.headerData(column, Qt::Horizontal));
    lines << header.join(QLatin1Char('\t'));
    for (const QMap<int, QString> &row : rows) {
        QStringList fields;
        // An unselected cell yields an empty field: selecting row 0 column 1 and row 2 column 3
        // gives two rows of two fields each.
        for (int column : columns)
            fields << row.value(column);
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
