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
    if (table == PumpTables::registration && column == RegistrationColumn::DownloadTime)
        return SheetCells::moment(RecordTime::momentFromText(stored), stored);
    return amount ? SheetCells::number(stored) : SheetCells::text(stored);
}

} // namespace

Sheet tableSheet(const StoredTable &table, bool records, const RecordTime::Latest &latestYear)
{
    Sheet sheet{table.name, ColumnUnits::headings(table.name, table.columns), {}};
    sheet.rows.reserve(table.rows.size());
    for (const QStringList &row : table.rows) {
        QList<SheetCell> cells;
        cells.reserve(row.size());
        for (int column = 0; column < row.size(); ++column) {
            const bool amount = sheet.headings.value(column) != table.columns.value(column);
            cells << (records ? recordCell(row, column, amount, latestYear) : otherCell(table.name, row, column, amount));
        }
        sheet.rows << cells;
    }
    // A column's numbers with the same decimal places, as the record tables show them ("3.0").
    for (int column = 0; column < sheet.headings.size(); ++column) {
        int decimals = 0;
        for (const QList<SheetCell> &cells : std::as_const(sheet.rows))
            if (column < cells.size() && cells.at(column).kind == SheetCell::Kind::Number)
                decimals = std::max(decimals, cells.at(column).decimals);
        for (QList<SheetCell> &cells : sheet.rows)
            if (column < cells.size() && cells.at(column).kind == SheetCell::Kind::Number)
                cells[column].decimals = decimals;
    }
    return sheet;
}

QStringList cutNotes(const Sheet &sheet)
{
    QStringList notes;
    for (qsizetype row = 0; row < sheet.rows.size(); ++row) {
        const QList<SheetCell> &cells = sheet.rows.at(row);
        for (qsizetype column = 0; column < cells.size(); ++column)
            if (cells.at(column).cutFrom > 0)
                notes << QStringLiteral("“%1”第 %2 行“%3”列：原文 %4 个字符，超过单元格的上限 %5，已截断并以“%6”结尾")
                             .arg(sheet.name)
                             .arg(row + firstDataRow)
                             .arg(sheet.headings.value(column))
                             .arg(cells.at(column).cutFrom)
                             .arg(SheetCells::maxTextLength)
                             .arg(SheetCells::cutMark);
    }
    return notes;
}

} // namespace WorkbookSheets
