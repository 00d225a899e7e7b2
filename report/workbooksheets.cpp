#include "workbooksheets.h"

#include "columnunits.h"
#include "overviewsheet.h"
#include "pumpcolumns.h"
#include "pumptables.h"
#include "recordtime.h"

#include <algorithm>

namespace WorkbookSheets {

namespace {

// The header row comes first, so data row i is the sheet's row i + 2 as a spreadsheet counts.
constexpr int firstDataRow = 2;

SheetCell recordCell(const QStringList &row, int column, bool amount, const RecordTime::Latest &latestYear)
{
    const QString &stored = row.at(column);
    switch (column) {
    case RecordColumn::BodyCode: return SheetCells::text(stored);
    case RecordColumn::Number: return SheetCells::number(stored);
    case RecordColumn::Date: return SheetCells::date(RecordTime::date(stored, latestYear), stored);
    case RecordColumn::Time: return SheetCells::time(RecordTime::time(stored), stored);
    default: return amount ? SheetCells::number(stored) : SheetCells::text(stored);
    }
}

// A column with a unit holds an amount; the clock and the download time are moments.
SheetCell otherCell(const QString &table, const QStringList &row, int column, bool amount)
{
    const QString &stored = row.at(column);
    if (table == PumpTables::parameters && column == ParameterColumn::SystemTime)
        return SheetCells::moment(RecordTime::momentFromText(RecordTime::clockText(stored)), stored);
    // Unlike the pump's clock above, the download time is parsed as it is stored, without
    // clockText.
    if (table == PumpTables::registration && column == RegistrationColumn::DownloadTime)
        return SheetCells::moment(RecordTime::momentFromText(stored), stored);
    return amount ? SheetCells::number(stored) : SheetCells::text(stored);
}

} // namespace

QStringList tableHeadings(const QString &table, const QStringList &columns)
{
    return ColumnUnits::headings(table, columns);
}

QList<SheetCell> rowCells(const QString &table, const QStringList &columns, const QStringList &headings,
                          const QStringList &row, bool records, const RecordTime::Latest &latestYear)
{
    QList<SheetCell> cells;
    cells.reserve(row.size());
    for (int column = 0; column < row.size(); ++column) {
        const bool amount = headings.value(column) != columns.value(column);
        cells << (records ? recordCell(row, column, amount, latestYear) : otherCell(table, row, column, amount));
    }
    return cells;
}

void widenDecimals(QList<int> &decimals, const QList<SheetCell> &cells)
{
    if (decimals.size() < cells.size())
        decimals.resize(cells.size(), 0);
    for (qsizetype column = 0; column < cells.size(); ++column)
        if (cells.at(column).kind == SheetCell::Kind::Number)
            decimals[column] = std::max(decimals.at(column), cells.at(column).decimals);
}

void applyDecimals(QList<SheetCell> &cells, const QList<int> &decimals)
{
    for (qsizetype column = 0; column < cells.size() && column < decimals.size(); ++column)
        if (cells.at(column).kind == SheetCell::Kind::Number)
            cells[column].decimals = decimals.at(column);
}

Sheet tableSheet(const StoredTable &table, bool records, const RecordTime::Latest &latestYear)
{
    Sheet sheet{table.name, tableHeadings(table.name, table.columns), {}};
    sheet.rows.reserve(table.rows.size());
    QList<int> decimals;
    for (const QStringList &row : table.rows) {
        sheet.rows << rowCells(table.name, table.columns, sheet.headings, row, records, latestYear);
        widenDecimals(decimals, sheet.rows.last());
    }
    for (QList<SheetCell> &cells : sheet.rows)
        applyDecimals(cells, decimals);
    return sheet;
}

QStringList cutNotes(const QString &sheetName, const QStringList &headings, qsizetype row, const QList<SheetCell> &cells)
{
    QStringList notes;
    for (qsizetype column = 0; column < cells.size(); ++column)
        if (cells.at(column).cutFrom > 0)
            notes << QStringLiteral("“%1”第 %2 行“%3”列：原文 %4 个字符，超过单元格的上限 %5，已截断并以“%6”结尾")
                         .arg(sheetName)
                         .arg(row + firstDataRow)
                         .arg(headings.value(column))
                         .arg(cells.at(column).cutFrom)
                         .arg(SheetCells::maxTextLength)
                         .arg(SheetCells::cutMark);
    return notes;
}

QStringList cutNotes(const Sheet &sheet)
{
    QStringList notes;
    for (qsizetype row = 0; row < sheet.rows.size(); ++row)
        notes << cutNotes(sheet.name, sheet.headings, row, sheet.rows.at(row));
    return notes;
}

} // namespace WorkbookSheets
