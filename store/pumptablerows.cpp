#include "pumptablerows.h"

#include "pumpdatabase.h"
#include "recordrows.h"
#include "recordrowsread.h"

namespace {

// A column's place among the selected names; as QSqlRecord finds them, whatever their case, since a
// server may fold unquoted names to lower case.
int columnPosition(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Where each of the table's columns is among names; false, naming *missing, when one is not there.
bool findColumns(const PumpTables::Table &table, const QStringList &names, QList<int> *positions, QString *missing)
{
    for (const QString &column : table.columns) {
        *positions << columnPosition(names, column);
        if (positions->last() < 0) {
            *missing = column;
            return false;
        }
    }
    return true;
}

QString missingColumnText(const PumpTables::Table &table, const QString &column)
{
    return QStringLiteral("数据表“%1”中没有列“%2”").arg(table.name, column);
}

// The row's texts in the table's column order into row, sharing a string with the row above.
void takeRow(const RecordRows &read, int readRow, const QList<int> &positions, QStringList &row)
{
    // Repeated texts shared: a long history then holds far fewer strings to make and free.
    const bool first = row.isEmpty();
    for (qsizetype column = 0; column < positions.size(); ++column) {
        QString text = read.text(readRow, positions.at(column));
        if (first)
            row << text;
        else if (text != row.at(column))
            row[column] = std::move(text);
    }
}

} // namespace

bool pumpTableRows(const PumpTables::Table &table, const SelectAnswer &answer, QList<QStringList> *rows,
                   QString *error)
{
    rows->clear();
    QList<int> positions;
    QString missingColumn;
    if (!findColumns(table, answer.columns, &positions, &missingColumn)) {
        *error = missingColumnText(table, missingColumn);
        return false;
    }
    // Through RecordRows, so that every cell reads as the same text as when read row by row.
    const RecordRows read = recordRowsOf(answer);
    QStringList row;
    rows->reserve(answer.rows.size());
    for (int readRow = 0; readRow < read.rowCount(); ++readRow) {
        takeRow(read, readRow, positions, row);
        rows->append(row);
    }
    return true;
}

bool forEachPumpRow(PumpDatabase &db, const PumpTables::Table &table, const QString &bodyCode,
                    const std::function<bool(const QStringList &row)> &visit, QString *error)
{
    QList<int> positions;
    QString missingColumn;
    QStringList row;
    const auto handOn = [&](const RecordRows &read) {
        if (positions.isEmpty() && !findColumns(table, read.columns(), &positions, &missingColumn))
            return false;
        takeRow(read, 0, positions, row);
        return visit(row);
    };
    QStringList selected;
    // Without a row, the columns are checked all the same.
    if (forEachStoredRow(db, table.name, bodyCode, handOn, error, &selected)
        && (!positions.isEmpty() || findColumns(table, selected, &positions, &missingColumn)))
        return true;
    if (!missingColumn.isEmpty())
        *error = missingColumnText(table, missingColumn);
    return false;
}
