#include "workbooksheets.h"

#include "columnunits.h"
#include "insightfigures.h"
#include "insighttexts.h"
#include "pumpcolumns.h"
#include "pumptables.h"
#include "recordtime.h"

namespace WorkbookSheets {

namespace {

const QStringList overviewHeadings{QStringLiteral("项目"), QStringLiteral("内容")};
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

void addLines(Sheet &sheet, const QString &label, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        sheet.rows << QList<SheetCell>{SheetCells::text(i == 0 ? label : QString()), SheetCells::text(lines.at(i))};
}

QStringList perHourLines(const BolusTimes &times)
{
    QStringList hours;
    for (int hour = 0; hour < hoursPerDay; ++hour)
        if (times.perHour.at(hour) > 0)
            hours << QStringLiteral("%1时 %2 次").arg(hour, 2, 10, QLatin1Char('0')).arg(times.perHour.at(hour));
    return hours.isEmpty() ? QStringList() : QStringList{QStringLiteral("按小时：") + hours.join(QStringLiteral(" · "))};
}

QStringList alarmWeekLines(const AlarmWeeks &alarms)
{
    QStringList lines;
    for (qsizetype week = 0; week < alarms.weekStarts.size(); ++week) {
        QStringList counts;
        for (const AlarmSeries &series : alarms.series)
            if (series.perWeek.value(week) > 0)
                counts << QStringLiteral("%1 %2 次").arg(InsightText::alarmName(series.name)).arg(series.perWeek.at(week));
        if (!counts.isEmpty())
            lines << QStringLiteral("%1 起的一周：%2")
                         .arg(RecordTime::dateText(alarms.weekStarts.at(week)), counts.join(QStringLiteral(" · ")));
    }
    return lines.isEmpty() ? QStringList{QStringLiteral("无报警")} : lines;
}

Sheet overviewSheet(const PumpReportData &data, const QStringList &cuts)
{
    const InsightFigures figures = insightFigures(data, RangeChoice::All);
    Sheet sheet{overviewName, overviewHeadings, {}};
    const QString downloaded = PumpReportData::cell(data.registration, RegistrationColumn::DownloadTime);
    sheet.rows << QList<SheetCell>{SheetCells::text(PumpTables::bodyCodeColumn), SheetCells::text(data.bodyCode)};
    sheet.rows << QList<SheetCell>{SheetCells::text(QStringLiteral("使用者")),
                                   SheetCells::text(PumpReportData::cell(data.registration, RegistrationColumn::UserName))};
    sheet.rows << QList<SheetCell>{SheetCells::text(QStringLiteral("下载时间")),
                                   SheetCells::moment(RecordTime::momentFromText(downloaded), downloaded)};
    addLines(sheet, QStringLiteral("范围"), {InsightText::range(figures.range)});
    addLines(sheet, QStringLiteral("基础量与大剂量"), InsightText::split(figures.split));
    addLines(sheet, QStringLiteral("每公斤体重日剂量"),
             {InsightText::dosePerKilogram(figures.dosePerKilogram, figures.storedWeight)});
    addLines(sheet, QStringLiteral("大剂量时间"), InsightText::bolusTimes(figures.bolusTimes) + perHourLines(figures.bolusTimes));
    addLines(sheet, QStringLiteral("换管"), InsightText::siteChanges(figures.siteChanges));
    addLines(sheet, QStringLiteral("报警（每周）"), alarmWeekLines(figures.alarms));
    addLines(sheet, QStringLiteral("记录覆盖"), InsightText::coverage(figures.coverage));
    addLines(sheet, QStringLiteral("截断的文本"), cuts.isEmpty() ? QStringList{QStringLiteral("无")} : cuts);
    return sheet;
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

QList<Sheet> workbookSheets(const PumpReportData &data)
{
    const QList<const StoredTable *> records = data.recordTables();
    const RecordTime::Latest latestYear = data.latestYear();
    QList<Sheet> sheets;
    QStringList cuts;
    for (const StoredTable *table : data.tables()) {
        sheets << tableSheet(*table, records.contains(table), latestYear);
        cuts << cutNotes(sheets.last());
    }
    sheets.prepend(overviewSheet(data, cuts));
    return sheets;
}

} // namespace WorkbookSheets
