#include "xlsxexport.h"

#include "columnwidth.h"
#include "fileerrortext.h"
#include "filenamepart.h"
#include "workbooksheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

    bool complete() const { return heading && text && date && time && moment; }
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
    case SheetCell::Kind::Number: return worksheet_write_number(sheet, row, column, cell.number, nullptr);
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

// Every sheet into the workbook; the first failure, or LXW_NO_ERROR.
lxw_error fill(lxw_workbook *book, const QList<Sheet> &sheets)
{
    const Formats formats = addFormats(book);
    if (!formats.complete())
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (const Sheet &sheet : sheets) {
        lxw_worksheet *target = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!target)
            return LXW_ERROR_MEMORY_MALLOC_FAILED;
        if (const lxw_error result = writeSheet(target, sheet, formats))
            return result;
    }
    return LXW_NO_ERROR;
}

QString failed(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

// Puts the whole new file in the target's place in one step, an existing target included.
bool replaceFile(const QString &from, const QString &to, QString *reason)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *reason = qt_error_string(int(GetLastError()));
    return false;
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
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

bool write(const QString &path, const PumpReportData &data, QString *error)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        *error = QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // The library writes by name: it writes a file of its own beside the target, which takes the
    // target's name only once it is whole. The name is ASCII: on Windows the library opens it in
    // the ANSI code page. The temporary object only reserves the name and is released at once,
    // since on Windows its handle would keep the file from being replaced.
    QString partialPath;
    {
        QTemporaryFile reserved(info.absoluteDir().filePath(QStringLiteral(".xlsx-partial.XXXXXX")));
        if (!reserved.open()) {
            *error = failed(path, fileErrorText(reserved));
            return false;
        }
        reserved.setAutoRemove(false);
        partialPath = reserved.fileName();
    }
    const QByteArray partialName = QFile::encodeName(partialPath);
    lxw_workbook *book = workbook_new(partialName.constData());
    if (!book) {
        QFile::remove(partialPath);
        *error = failed(path, libraryReason(LXW_ERROR_MEMORY_MALLOC_FAILED));
        return false;
    }
    const lxw_error filled = fill(book, WorkbookSheets::workbookSheets(data));
    // Closing frees the workbook, whatever came before; only then is the file complete.
    const lxw_error closed = workbook_close(book);
    if (filled != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(partialPath);
        *error = failed(path, libraryReason(filled != LXW_NO_ERROR ? filled : closed));
        return false;
    }
    // The temporary file was made for its owner alone; the workbook is read like any exported file.
    QFile::setPermissions(partialPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
    QString reason;
    if (!replaceFile(partialPath, path, &reason)) {
        QFile::remove(partialPath);
        *error = failed(path, QStringLiteral("无法换上新文件（%1）").arg(reason));
        return false;
    }
    return true;
}

} // namespace XlsxExport
