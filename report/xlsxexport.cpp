#include "xlsxexport.h"

#include "columnwidth.h"
#include "fileerrortext.h"
#include "filenamepart.h"
#include "wholefile.h"
#include "overviewsheet.h"
#include "workbooksheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace XlsxExport {

namespace {

const char *const textFormat = "@";
const char *const dateFormat = "yyyy-mm-dd";
const char *const timeFormat = "hh:mm";
const char *const momentFormat = "yyyy-mm-dd hh:mm";
constexpr lxw_row_t headerRow = 0;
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

// The sheet's cells, its header row frozen and its columns as wide as their texts.
lxw_error writeSheet(lxw_worksheet *target, const Sheet &sheet, const Formats &formats)
{
    QList<int> widths(sheet.headings.size(), 0);
    for (qsizetype column = 0; column < sheet.headings.size(); ++column) {
        widths[column] = ColumnWidth::textWidth(sheet.headings.at(column));
        if (const lxw_error result = worksheet_write_string(target, headerRow, lxw_col_t(column),
                                                            sheet.headings.at(column).toUtf8().constData(), formats.heading))
            return result;
    }
    for (qsizetype row = 0; row < sheet.rows.size(); ++row) {
        const QList<SheetCell> &cells = sheet.rows.at(row);
        for (qsizetype column = 0; column < cells.size() && column < widths.size(); ++column) {
            widths[column] = std::max(widths.at(column), ColumnWidth::textWidth(cells.at(column).shown()));
            if (const lxw_error result = writeCell(target, lxw_row_t(firstDataRow + row), lxw_col_t(column),
                                                   cells.at(column), formats))
                return result;
        }
    }
    for (qsizetype column = 0; column < widths.size(); ++column)
        if (const lxw_error result = worksheet_set_column(target, lxw_col_t(column), lxw_col_t(column),
                                                          ColumnWidth::columnWidth(widths.at(column)), nullptr))
            return result;
    worksheet_freeze_panes(target, firstDataRow, 0);
    return LXW_NO_ERROR;
}

// 概览 over range and the seven table sheets into the workbook; the first failure, or
// LXW_NO_ERROR. One table's sheet is held at a time: built, written and let go.
lxw_error fill(lxw_workbook *book, const PumpRecords &data, const RangeRequest &range)
{
    const Formats formats = addFormats(book);
    if (!formats.complete())
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // First in the workbook, written last: it names what the table sheets had to cut.
    lxw_worksheet *overview = workbook_add_worksheet(book, WorkbookSheets::overviewName.toUtf8().constData());
    if (!overview)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const QList<const StoredTable *> records = data.recordTables();
    QStringList cuts;
    for (const StoredTable *table : data.tables()) {
        const Sheet sheet = WorkbookSheets::tableSheet(*table, records.contains(table), data.latestYear());
        cuts << WorkbookSheets::cutNotes(sheet);
        lxw_worksheet *target = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!target)
            return LXW_ERROR_MEMORY_MALLOC_FAILED;
        if (const lxw_error result = writeSheet(target, sheet, formats))
            return result;
    }
    return writeSheet(overview, WorkbookSheets::overviewSheet(data, insightFigures(data, range), cuts), formats);
}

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
    const lxw_error filled = fill(book, data, range);
    // Closing frees the workbook, whatever came before; only then is the file complete.
    const lxw_error closed = workbook_close(book);
    if (filled != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(partialPath);
        *error = failed(path, libraryReason(filled != LXW_NO_ERROR ? filled : closed));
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
