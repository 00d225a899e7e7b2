#include "xlsxexport.h"

#include "columnwidth.h"
#include "fileerrortext.h"
#include "filenamepart.h"
#include "wholefile.h"
#include "overviewsheet.h"
#include "pumpcolumns.h"
#include "recordsource.h"
#include "recordtime.h"
#include "workbooksheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace XlsxExport {

namespace {

// “@” marks a cell as text for the spreadsheet, so a code such as 0012 keeps its zeros even when
// the cell is edited there.
const char *const textFormat = "@";
const char *const dateFormat = "yyyy-mm-dd";
const char *const timeFormat = "hh:mm";
const char *const momentFormat = "yyyy-mm-dd hh:mm";
constexpr lxw_row_t headerRow = 0;
// The library counts rows from 0, so this is the row a spreadsheet shows as 2.
constexpr lxw_row_t firstDataRow = 1;

// The cell formats of a workbook; null when the library could not make one.
struct Formats {
    lxw_format *heading = nullptr;
    lxw_format *text = nullptr;
    lxw_format *date = nullptr;
    lxw_format *time = nullptr;
    lxw_format *moment = nullptr;
    // "0.0", "0.00", "0.000": numbers shown with their column's decimal places.
    std::array<lxw_format *, 3> decimals{};

    bool complete() const
    {
        return heading && text && date && time && moment
               && std::all_of(decimals.cbegin(), decimals.cend(), [](const lxw_format *format) { return format; });
    }
};

lxw_format *numberFormat(lxw_workbook *book, const char *pattern)
{
    lxw_format *format = workbook_add_format(book);
    if (format)
        format_set_num_format(format, pattern);
    return format;
}

Formats addFormats(lxw_workbook *book)
{
    Formats formats;
    formats.heading = workbook_add_format(book);
    if (formats.heading)
        format_set_bold(formats.heading);
    formats.text = numberFormat(book, textFormat);
    formats.date = numberFormat(book, dateFormat);
    formats.time = numberFormat(book, timeFormat);
    formats.moment = numberFormat(book, momentFormat);
    for (size_t places = 1; places <= formats.decimals.size(); ++places)
        formats.decimals[places - 1] = numberFormat(book, ("0." + std::string(places, '0')).c_str());
    return formats;
}

// An invalid part stays zero: 12:00 without a date is stored as 0.5, and a date without a time as
// the start of that day.
lxw_datetime datetimeOf(const QDate &date, const QTime &time)
{
    // A time alone is a fraction of a day: the library takes a zero date for that.
    lxw_datetime value{};
    if (date.isValid()) {
        value.year = date.year();
        value.month = date.month();
        value.day = date.day();
    }
    if (time.isValid()) {
        value.hour = time.hour();
        value.min = time.minute();
        value.sec = time.second();
    }
    return value;
}

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const SheetCell &cell, const Formats &formats)
{
    switch (cell.kind) {
    case SheetCell::Kind::Empty: return LXW_NO_ERROR;
    case SheetCell::Kind::Text:
        return worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), formats.text);
    case SheetCell::Kind::Number: {
        const int places = std::min<int>(cell.decimals, int(formats.decimals.size()));
        return worksheet_write_number(sheet, row, column, cell.number,
                                      places > 0 ? formats.decimals.at(places - 1) : nullptr);
    }
    case SheetCell::Kind::Date: {
        lxw_datetime value = datetimeOf(cell.date, {});
        return worksheet_write_datetime(sheet, row, column, &value, formats.date);
    }
    case SheetCell::Kind::Time: {
        lxw_datetime value = datetimeOf({}, cell.time);
        return worksheet_write_datetime(sheet, row, column, &value, formats.time);
    }
    case SheetCell::Kind::Moment: {
        lxw_datetime value = datetimeOf(cell.date, cell.time);
        return worksheet_write_datetime(sheet, row, column, &value, formats.moment);
    }
    }
    return LXW_NO_ERROR;
}

// A sheet written row by row as the rows come: the header row first (frozen), then each row;
// the columns are made as wide as their texts once every row is in.
class SheetWriter
{
public:
    SheetWriter(lxw_worksheet *target, const QStringList &headings, const Formats &formats)
        : m_target(target), m_formats(formats), m_widths(headings.size(), 0)
    {
        for (qsizetype column = 0; column < headings.size() && m_result == LXW_NO_ERROR; ++column) {
            m_widths[column] = ColumnWidth::textWidth(headings.at(column));
            m_result = worksheet_write_string(target, headerRow, lxw_col_t(column),
                                              headings.at(column).toUtf8().constData(), formats.heading);
        }
    }

    bool add(const QList<SheetCell> &cells)
    {
        const lxw_row_t row = lxw_row_t(firstDataRow + m_rows++);
        for (qsizetype column = 0; column < cells.size() && column < m_widths.size() && m_result == LXW_NO_ERROR;
             ++column) {
            m_widths[column] = std::max(m_widths.at(column), ColumnWidth::textWidth(cells.at(column).shown()));
            m_result = writeCell(m_target, row, lxw_col_t(column), cells.at(column), m_formats);
        }
        return m_result == LXW_NO_ERROR;
    }

    // The first failure, or LXW_NO_ERROR.
    lxw_error finish()
    {
        for (qsizetype column = 0; column < m_widths.size() && m_result == LXW_NO_ERROR; ++column)
            m_result = worksheet_set_column(m_target, lxw_col_t(column), lxw_col_t(column),
                                            ColumnWidth::columnWidth(m_widths.at(column)), nullptr);
        if (m_result == LXW_NO_ERROR)
            worksheet_freeze_panes(m_target, firstDataRow, 0);
        return m_result;
    }

    qsizetype rows() const { return m_rows; }

private:
    lxw_worksheet *m_target;
    const Formats &m_formats;
    QList<int> m_widths;
    qsizetype m_rows = 0;
    lxw_error m_result = LXW_NO_ERROR;
};

lxw_error writeSheet(lxw_worksheet *target, const Sheet &sheet, const Formats &formats)
{
    SheetWriter writer(target, sheet.headings, formats);
    for (const QList<SheetCell> &cells : sheet.rows)
        if (!writer.add(cells))
            break;
    return writer.finish();
}

// Whether records come in the order sortRecordsByTime gives them: by moment, those without one last.
class TimeOrderCheck
{
public:
    explicit TimeOrderCheck(int latestYear) : m_latestYear(latestYear) {}

    void take(const QStringList &record)
    {
        const QDateTime moment =
            RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), m_latestYear);
        const bool before = moment.isValid() != m_last.isValid() ? moment.isValid()
                                                                 : moment.isValid() && moment < m_last;
        if (m_any && before)
            m_inOrder = false;
        m_last = moment;
        m_any = true;
    }
    bool inOrder() const { return m_inOrder; }

private:
    int m_latestYear;
    QDateTime m_last;
    bool m_any = false;
    bool m_inOrder = true;
};

// Where a table's sheet takes its rows from, and what a failed read said.
struct TableRows {
    const StoredTable &table;
    bool records;
    RecordSource &source;
    QString readError;

    bool forEach(const RecordSource::Visit &visit)
    {
        if (!records) {
            for (const QStringList &row : table.rows)
                if (!visit(row))
                    return false;
            return true;
        }
        return source.forEachRecord(table, visit, &readError);
    }
};

// One table's sheet, its rows as they are read: a first pass finds each column's decimal places
// (a column's numbers share them) and whether the records already come by time; the second
// writes each row as it comes. Records that two downloads interleave are held, this table alone,
// to be written by time. Failures of the library are returned, a failed read in rows.readError.
lxw_error writeTableSheet(lxw_workbook *book, TableRows &rows, const RecordTime::Latest &latestYear,
                          const Formats &formats, QStringList *cuts)
{
    const StoredTable &table = rows.table;
    const QStringList headings = WorkbookSheets::tableHeadings(table.name, table.columns);
    const auto cellsOf = [&](const QStringList &row) {
        return WorkbookSheets::rowCells(table.name, table.columns, headings, row, rows.records, latestYear);
    };
    QList<int> decimals;
    TimeOrderCheck order(latestYear.year);
    if (!rows.forEach([&](const QStringList &row) {
            WorkbookSheets::widenDecimals(decimals, cellsOf(row));
            if (rows.records)
                order.take(row);
            return true;
        }))
        return LXW_NO_ERROR;
    lxw_worksheet *target = workbook_add_worksheet(book, table.name.toUtf8().constData());
    if (!target)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    SheetWriter writer(target, headings, formats);
    const RecordSource::Visit write = [&](const QStringList &row) {
        QList<SheetCell> cells = cellsOf(row);
        WorkbookSheets::applyDecimals(cells, decimals);
        *cuts << WorkbookSheets::cutNotes(table.name, headings, writer.rows(), cells);
        return writer.add(cells);
    };
    if (order.inOrder()) {
        rows.forEach(write);
    } else {
        QList<QStringList> sorted;
        if (rows.source.sortedRecords(table, latestYear, &sorted, &rows.readError))
            for (const QStringList &row : std::as_const(sorted))
                if (!write(row))
                    break;
    }
    return writer.finish();
}

// 概览 over range and the seven table sheets into the workbook; the first failure of the library,
// or LXW_NO_ERROR; a failed read of the records in readError. One table is read at a time.
lxw_error fill(lxw_workbook *book, const PumpRecords &data, RecordSource &source, const RangeRequest &range,
               QString *readError)
{
    const Formats formats = addFormats(book);
    if (!formats.complete())
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // First in the workbook, written last: it names what the table sheets had to cut.
    lxw_worksheet *overview = workbook_add_worksheet(book, WorkbookSheets::overviewName.toUtf8().constData());
    if (!overview)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const QList<const StoredTable *> records = data.recordTables();
    const RecordTime::Latest latestYear = data.latestYear();
    QStringList cuts;
    for (const StoredTable *table : data.tables()) {
        TableRows rows{*table, records.contains(table), source, {}};
        const lxw_error result = writeTableSheet(book, rows, latestYear, formats, &cuts);
        if (!rows.readError.isEmpty())
            *readError = rows.readError;
        if (result != LXW_NO_ERROR || !readError->isEmpty())
            return result;
    }
    InsightFigures figures;
    if (!insightFigures(data, source, range, &figures, readError))
        return LXW_NO_ERROR;
    return writeSheet(overview, WorkbookSheets::overviewSheet(data, figures, cuts), formats);
}

// Both texts go in through one arg() call, so a path that itself contains “%2” is not filled with
// the reason.
QString failed(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

QString libraryReason(lxw_error result)
{
    return QStringLiteral("未能生成表格文件（%1）").arg(QString::fromUtf8(lxw_strerror(result)));
}

} // namespace

QString suggestedFileName(const QString &bodyCode)
{
    return QStringLiteral("表格_%1.xlsx").arg(fileNamePart(bodyCode));
}

bool write(const QString &path, const PumpRecords &data, QString *error, const RangeRequest &range)
{
    ReadRecords source(data);
    return write(path, data, source, error, range);
}

bool write(const QString &path, const PumpRecords &data, RecordSource &source, QString *error,
           const RangeRequest &range)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        *error = QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // The library writes by name: it writes a file of its own in the temporary folder, copied
    // whole onto the target. The name is ASCII: on Windows the library opens it in the ANSI code
    // page. The temporary object only reserves the name and is released at once, so that no
    // handle of ours is open while the library writes it.
    QString partialPath;
    {
        QTemporaryFile reserved(QDir::temp().filePath(QStringLiteral("pumpdownload-xlsx.XXXXXX")));
        if (!reserved.open()) {
            *error = failed(path, fileErrorText(reserved));
            return false;
        }
        reserved.setAutoRemove(false);
        partialPath = reserved.fileName();
    }
    const QByteArray partialName = QFile::encodeName(partialPath);
    // Each sheet's rows go to a file of the library's own as they are written, not into memory;
    // the rows are written in order, as that mode needs.
    QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    lxw_workbook *book = workbook_new_opt(partialName.constData(), &options);
    if (!book) {
        QFile::remove(partialPath);
        *error = failed(path, libraryReason(LXW_ERROR_MEMORY_MALLOC_FAILED));
        return false;
    }
    QString readError;
    const lxw_error filled = fill(book, data, source, range, &readError);
    // Closing frees the workbook, whatever came before; only then is the file complete.
    const lxw_error closed = workbook_close(book);
    if (filled != LXW_NO_ERROR || closed != LXW_NO_ERROR || !readError.isEmpty()) {
        QFile::remove(partialPath);
        *error = !readError.isEmpty() ? QStringLiteral("读取记录失败：%1").arg(readError)
                                      : failed(path, libraryReason(filled != LXW_NO_ERROR ? filled : closed));
        return false;
    }
    // The library wrote through a handle of its own: read what is on disk.
    bool copied = false;
    {
        QFile written(partialPath);
        if (written.open(QIODevice::ReadOnly))
            copied = copyWholeFile(written, path, error);
        else
            *error = failed(path, fileErrorText(written));
    }
    QFile::remove(partialPath);
    return copied;
}

} // namespace XlsxExport
