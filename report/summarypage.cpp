#include "summarypage.h"

#include "basalchartgeometry.h"
#include "basalchartpicture.h"
#include "basalrates.h"
#include "bodymeasures.h"
#include "columnunits.h"
#include "dailytotalchart.h"
#include "dayrange.h"
#include "insighttexts.h"
#include "pumpcolumns.h"
#include "recordtime.h"
#include "reportfonts.h"
#include "reportpage.h"
#include "sectionheading.h"
#include "storednumber.h"
#include "tablecells.h"

#include <QPainter>

using namespace ReportPage;
using namespace ReportPage::Summary;
using BodyMeasure::Kind;
using ColumnUnits::withUnit;

namespace {

// Means are printed with two decimals, amounts as the pump stores them with one.
constexpr int meanDecimals = 2;
using StoredNumber::amountDecimals;

const QString none = QStringLiteral("—");
const QString noRecords = QStringLiteral("无记录");

// How many values a sum or mean left out, said next to it; nothing when none.
QString skippedNote(int skipped, const QString &what)
{
    // A count of 3 with the wording of uncountable() gives "（3 条无法计算）". The brackets are part of
    // the note, so callers can append it directly to a value, and a count of zero appends nothing.
    return skipped == 0 ? QString() : QStringLiteral("（%1 %2）").arg(skipped).arg(what);
}

QString uncountable(int skipped)
{
    return skippedNote(skipped, QStringLiteral("条无法计算"));
}

// label/value pairs laid out in the given number of columns, row by row; returns the y below them.
qreal pairs(QPainter &painter, qreal y, const QList<QStringList> &items, int columns, qreal labelWidth)
{
    // Item i goes to column i % columns and row i / columns, so the order of the list is the
    // reading order. Each item is a label and its value; the value's cell gets what labelWidth
    // leaves of the column, so labelWidth must stay below fullWidth / columns.
    const qreal columnWidth = fullWidth / columns;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qreal x = left + (i % columns) * columnWidth;
        const qreal rowY = y + (i / columns) * lineHeight;
        drawCells(painter, x, rowY, {labelWidth, columnWidth - labelWidth}, lineHeight, items.at(i), false);
    }
    // Rounds up to whole rows: 8 items in 3 columns give (8 + 2) / 3 = 3 rows. An empty list takes
    // no height.
    return y + ((items.size() + columns - 1) / columns) * lineHeight;
}

qreal userBlock(QPainter &painter, qreal y, const PumpRecords &data)
{
    const auto registered = [&](int column) { return PumpRecords::cell(data.registration, column); };
    const auto parameter = [&](int column) { return PumpRecords::cell(data.parameters, column); };
    y = sectionHeading(painter, y, QStringLiteral("使用者资料"));
    return pairs(painter, y,
                 // One line, as the header prints it: a name stored with a line break by an older
                 // version would otherwise print as two clipped lines.
                 {{QStringLiteral("使用者："), registered(RegistrationColumn::UserName).simplified()},
                  {QStringLiteral("机身码："), data.bodyCode},
                  {QStringLiteral("性别："), registered(RegistrationColumn::Sex)},
                  {QStringLiteral("年龄："), BodyMeasure::shown(registered(RegistrationColumn::Age), Kind::Age, ColumnUnits::age)},
                  {QStringLiteral("身高："),
                   BodyMeasure::shown(registered(RegistrationColumn::Height), Kind::Height, ColumnUnits::height)},
                  {QStringLiteral("体重："),
                   BodyMeasure::shown(registered(RegistrationColumn::Weight), Kind::Weight, ColumnUnits::weight)},
                  {QStringLiteral("下载时间："), registered(RegistrationColumn::DownloadTime)},
                  {QStringLiteral("系统时间："), RecordTime::clockText(parameter(ParameterColumn::SystemTime))}},
                 userColumns, userLabelWidth);
}

qreal parameterBlock(QPainter &painter, qreal y, const PumpRecords &data)
{
    const auto value = [&](int column) {
        return withUnit(PumpRecords::cell(data.parameters, column), ColumnUnits::parameter(column));
    };
    y = sectionHeading(painter, y, QStringLiteral("仪器基本参数"));
    // The labels and units of the panel's fields; the panel has no value for 代谢速度.
    return pairs(painter, y,
                 {{QStringLiteral("系统时间："), RecordTime::clockText(value(ParameterColumn::SystemTime))},
                  {QStringLiteral("装药量："), value(ParameterColumn::BoxVolume)},
                  {QStringLiteral("输注模式："), value(ParameterColumn::InfuseMode)},
                  {QStringLiteral("代谢速度："), QString()},
                  {QStringLiteral("日已输注量："), value(ParameterColumn::DayInfused)},
                  {QStringLiteral("目标血糖值："), value(ParameterColumn::TargetBlood)},
                  {QStringLiteral("基础量限制值："), value(ParameterColumn::MaxBasal)},
                  {QStringLiteral("临时基础率："), value(ParameterColumn::TempBasalPercent)},
                  {QStringLiteral("餐前量限制值："), value(ParameterColumn::MaxBolus)},
                  {QStringLiteral("CHO系数："), value(ParameterColumn::ChoCoef)},
                  {QStringLiteral("日总量限制值："), value(ParameterColumn::MaxDaily)},
                  {QStringLiteral("胰岛素敏感系数："), value(ParameterColumn::InsulinCoef)},
                  {QStringLiteral("临时基础执行时间："), value(ParameterColumn::TempBasalMinutes)},
                  {QStringLiteral("大剂量设定值："), value(ParameterColumn::BolusSetting)}},
                 parameterColumns, parameterLabelWidth);
}

// Draws the chart in its own coordinates, basalChartPixels wide, and lets the painter scale them
// to the area. The position of a rate in the list is its period, so the list must keep the order
// of the day.
void basalChart(QPainter &painter, const QRectF &area, const QStringList &stored)
{
    QList<float> rates;
    for (const QString &rate : stored)
        rates << basalRate(rate);
    // The panel's scale stops at 6.0; on paper the scale grows so that every bar shows its height.
    const float top = BasalChart::scaleTopFor(rates);
    // The height follows the proportions of the area, so one scale factor serves both directions
    // and neither the bars nor the lettering are stretched. An area twice as wide as high gets
    // half of basalChartPixels as its height.
    const int pixelsHigh = int(basalChartPixels * area.height() / area.width());
    const BasalChart::Fonts fonts{reportFont(basalLabelPixels), reportFont(basalScalePixels), reportFont(basalTitlePixels)};
    // The translation and scale must not outlive the chart, or the table beside it would be drawn
    // in chart coordinates. The translation comes first so that the area's corner is taken in page
    // units.
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(area.width() / basalChartPixels, area.width() / basalChartPixels);
    BasalChart::paintGrid(painter, fonts, basalChartPixels, pixelsHigh, top);
    // The bars are given the same width, height and scale top as the grid; a difference in any of
    // them would put the bars out of line with the scale.
    for (int period = 0; period < rates.size(); ++period)
        painter.fillRect(BasalChart::barRect(period, rates.at(period), basalChartPixels, pixelsHigh, top), Qt::black);
    painter.restore();
}

// Chart on the left; on the right the rates in two half-day tables side by side, with the total
// under them.
qreal basalBlock(QPainter &painter, qreal y, const PumpSummary &summary)
{
    y = sectionHeading(painter, y, ColumnUnits::heading(QStringLiteral("24时段基础率"), ColumnUnits::basalRate));
    constexpr int rowsPerBlock = BasalColumn::periods / 2;
    const QList<qreal> widths{basalPeriodWidth, basalTimeWidth, basalRateWidth};
    // One head row, the rows of half a day and the line for the total. The chart gets the same
    // height, so both sides end together at the returned y.
    const qreal tableHeight = basalRowHeight * (rowsPerBlock + 1) + lineHeight;
    // Without rates the block shrinks to one line, and the sections below move up.
    if (summary.basalRates.isEmpty()) {
        painter.drawText(QRectF(left, y, fullWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, noRecords);
        return y + lineHeight;
    }
    basalChart(painter, QRectF(left, y, chartWidth, tableHeight), summary.basalRates);

    painter.setFont(reportFont(smallFont));
    const QStringList head{QStringLiteral("时段"), QStringLiteral("时间"), QStringLiteral("基础率")};
    for (int block = 0; block < 2; ++block) {
        const qreal x = sideTableLeft + block * sideTableWidth / 2;
        drawCells(painter, x, y, widths, basalRowHeight, head);
        for (int row = 0; row < rowsPerBlock; ++row) {
            // The second table continues where the first stops. With 24 periods, block 1 and row 0
            // give period 12, printed as number 13 and time "12-13". value() yields an empty cell,
            // not a failure, if the list is shorter than the day.
            const int period = block * rowsPerBlock + row;
            drawCells(painter, x, y + basalRowHeight * (row + 1), widths, basalRowHeight,
                      {QString::number(period + 1),
                       QStringLiteral("%1-%2").arg(period, 2, 10, QLatin1Char('0')).arg(period + 1, 2, 10, QLatin1Char('0')),
                       summary.basalRates.value(period)},
                      true, QList<int>{0, 2});
        }
    }
    // Bold for the total row alone; the text font is set again after it for the next block.
    painter.setFont(reportFont(textFont, true));
    drawCells(painter, sideTableLeft, y + basalRowHeight * (rowsPerBlock + 1),
              {basalTotalLabel, sideTableWidth - basalTotalLabel},
              lineHeight,
              {QStringLiteral("基础总量"),
               withUnit(summary.basalTotal, ColumnUnits::insulin)
                   + skippedNote(summary.emptyBasalPeriods, QStringLiteral("个时段无数据"))});
    painter.setFont(reportFont(textFont));
    return y + tableHeight;
}

// One row of the statistics table, in the column order of the head drawn by dailyBlock(). A span
// without statistics shows 0 days and dashes, so the table keeps its rows.
QStringList statsRow(const QString &span, const std::optional<DailyTotalStats> &stats)
{
    if (!stats)
        return {span, QStringLiteral("0"), none, none, none};
    // Both end days count: from the 1st to the 7th daysTo() gives 6, plus 1 makes 7. With records
    // on 5 of those days the cell reads "5/7".
    const int calendarDays = int(stats->first.daysTo(stats->last)) + 1;
    return {span, QStringLiteral("%1/%2").arg(stats->recordedDays).arg(calendarDays),
            StoredNumber::rounded(stats->mean, meanDecimals), StoredNumber::rounded(stats->lowest, amountDecimals),
            StoredNumber::rounded(stats->highest, amountDecimals)};
}

// The page's header names the chosen range; a section over every stored record says so itself.
QString ofAllRecords(const QString &title)
{
    return title + QStringLiteral("（全部记录，不限报告范围）");
}

// An empty text stands for a span without statistics; dailyBlock() still gives it a line.
QString rangeLine(const QString &span, const std::optional<DailyTotalStats> &stats)
{
    if (!stats)
        return {};
    return QStringLiteral("%1：%2 至 %3").arg(span, RecordTime::dateText(stats->first), RecordTime::dateText(stats->last));
}

qreal dailyBlock(QPainter &painter, qreal y, const PumpSummary &summary)
{
    y = sectionHeading(painter, y, ofAllRecords(ColumnUnits::heading(QStringLiteral("日输注总量"), ColumnUnits::insulin)));
    const QRectF chartArea(left, y, chartWidth, dailyChartHeight);
    if (!summary.dailyTotals.isEmpty())
        DailyTotalChart::draw(painter, chartArea, summary.dailyTotals);
    else if (summary.undatedDailyTotals > 0)
        painter.drawText(chartArea, Qt::AlignCenter, QStringLiteral("%1 条记录日期无效").arg(summary.undatedDailyTotals));
    else
        painter.drawText(chartArea, Qt::AlignCenter, noRecords);

    const QList<qreal> widths{spanWidth, recordedWidth, meanWidth, lowestWidth, highestWidth};
    painter.setFont(reportFont(smallFont));
    drawCells(painter, sideTableLeft, y, widths, lineHeight,
              {QStringLiteral("范围"), QStringLiteral("有记录"), QStringLiteral("平均（U）"), QStringLiteral("最低"),
               QStringLiteral("最高")});
    const QString shortSpan = QStringLiteral("最近%1天").arg(RangeSpan::shortDays);
    const QString longSpan = QStringLiteral("最近%1天").arg(RangeSpan::longDays);
    const QString allDays = QStringLiteral("全部");
    const QList<int> numbers{1, 2, 3, 4};
    drawCells(painter, sideTableLeft, y + lineHeight, widths, lineHeight, statsRow(shortSpan, summary.lastShortSpan),
              true, numbers);
    drawCells(painter, sideTableLeft, y + 2 * lineHeight, widths, lineHeight, statsRow(longSpan, summary.lastLongSpan),
              true, numbers);
    drawCells(painter, sideTableLeft, y + 3 * lineHeight, widths, lineHeight, statsRow(allDays, summary.allDays),
              true, numbers);
    QStringList notes{rangeLine(shortSpan, summary.lastShortSpan), rangeLine(longSpan, summary.lastLongSpan),
                      rangeLine(allDays, summary.allDays)};
    if (summary.sameDayRowsSetAside > 0)
        notes << QStringLiteral("同日多条：取当日最晚一条，另有 %1 条").arg(summary.sameDayRowsSetAside);
    if (summary.uncountableDailyTotals > 0)
        notes << QStringLiteral("日总量") + uncountable(summary.uncountableDailyTotals);
    qreal noteY = y + 4 * lineHeight + noteGap;
    for (const QString &note : notes) {
        painter.drawText(QRectF(sideTableLeft, noteY, sideTableWidth, noteHeight), Qt::AlignLeft | Qt::AlignVCenter, note);
        noteY += noteHeight;
    }
    painter.setFont(reportFont(textFont));
    return y + dailyChartHeight;
}

qreal bolusAndPrimingBlock(QPainter &painter, qreal y, const PumpSummary &summary)
{
    y = sectionHeading(painter, y, ofAllRecords(QStringLiteral("大剂量与排气")));
    const QString perDay = summary.bolusesPerDay ? QStringLiteral("%1 次（%2 天）")
                                                        .arg(StoredNumber::rounded(*summary.bolusesPerDay, amountDecimals))
                                                        .arg(summary.bolusDays)
                                                  : none;
    const QString meanDose = summary.meanBolus ? withUnit(StoredNumber::rounded(*summary.meanBolus, meanDecimals), ColumnUnits::insulin)
                                                     + uncountable(summary.uncountableBoluses)
                                               : none;
    return pairs(painter, y,
                 {{QStringLiteral("大剂量次数："), QString::number(summary.bolusCount)},
                  {QStringLiteral("平均每日："), perDay},
                  {QStringLiteral("平均剂量："), meanDose},
                  {QStringLiteral("排气次数："), QString::number(summary.primingCount)},
                  {QStringLiteral("排气总量："), withUnit(summary.primingTotal, ColumnUnits::insulin)
                                                    + uncountable(summary.uncountablePrimings)}},
                 bolusColumns, bolusLabelWidth);
}

qreal alarmBlock(QPainter &painter, qreal y, const PumpSummary &summary)
{
    y = sectionHeading(painter, y, ofAllRecords(QStringLiteral("报警统计")));
    if (summary.alarms.isEmpty()) {
        painter.drawText(QRectF(left, y, fullWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, noRecords);
        return y + lineHeight;
    }
    QList<QStringList> items;
    // A code the pump's alarm list does not name is stored as an empty text.
    for (const AlarmCount &alarm : summary.alarms)
        items << QStringList{alarm.name.isEmpty() ? QStringLiteral("（无名称）") : alarm.name,
                             QStringLiteral("%1 次").arg(alarm.count)};
    return pairs(painter, y, items, alarmColumns, alarmLabelWidth);
}

// The chosen range's split and dose per kilogram in the room left under the other sections:
// two rows of pairs and one line of warnings, whatever the data.
qreal splitBlock(QPainter &painter, qreal y, const InsightFigures &figures)
{
    const BasalBolusSplit &split = figures.split;
    y = sectionHeading(painter, y, QStringLiteral("基础量与大剂量（所选范围）"));
    const auto mean = [](const std::optional<double> &value) { return value ? InsightText::units(*value) : none; };
    const auto withShare = [&](const std::optional<double> &value, const std::optional<double> &percent) {
        return value ? QStringLiteral("%1（%2）").arg(mean(value), InsightText::share(percent)) : none;
    };
    const QString programmed = split.programmedBasal ? InsightText::units(*split.programmedBasal) + QStringLiteral("/天")
                                                           + skippedNote(split.emptyBasalPeriods, QStringLiteral("个时段无数据"))
                                                     : none;
    const QString dose = figures.dosePerKilogram
                             ? QStringLiteral("%1 U/kg/天").arg(StoredNumber::rounded(*figures.dosePerKilogram, meanDecimals))
                             : InsightText::noDoseReason(figures.storedWeight);
    y = pairs(painter, y,
              {{QStringLiteral("日均总量："), mean(split.meanTotal())},
               {QStringLiteral("日均基础量："), withShare(split.meanBasal(), split.basalPercent())},
               {QStringLiteral("日均大剂量："), withShare(split.meanBolus(), split.bolusPercent())},
               {QStringLiteral("有日总量："), QStringLiteral("%1 天").arg(split.days.size())},
               {QStringLiteral("设定基础量："), programmed},
               {QStringLiteral("每公斤体重："), dose}},
              splitColumns, splitLabelWidth);
    painter.setFont(reportFont(smallFont));
    drawCells(painter, left, y, {fullWidth}, lineHeight, {InsightText::splitNotes(split).join(QStringLiteral("；"))}, false);
    painter.setFont(reportFont(textFont));
    return y + lineHeight;
}

void recordsLine(QPainter &painter, qreal y, const PumpRecords &data, const PumpSummary &summary)
{
    QStringList counts;
    for (const StoredTable *table : data.recordTables())
        counts << QStringLiteral("%1 %2 条").arg(table->name).arg(table->rows.size());
    const QString text = summary.hasRecords
                             ? QStringLiteral("%1；无效日期 %2 条").arg(counts.join(QStringLiteral("，"))).arg(summary.invalidDates)
                             : noRecords;
    painter.setFont(reportFont(smallFont));
    painter.drawText(QRectF(left, y, fullWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

qreal drawSummaryPage(QPainter &painter, const PumpRecords &data, const PumpSummary &summary,
                      const InsightFigures &figures)
{
    qreal y = bodyTop;
    y = userBlock(painter, y, data) + sectionGap;
    y = parameterBlock(painter, y, data) + sectionGap;
    y = basalBlock(painter, y, summary) + sectionGap;
    y = dailyBlock(painter, y, summary) + sectionGap;
    y = bolusAndPrimingBlock(painter, y, summary) + sectionGap;
    y = alarmBlock(painter, y, summary) + sectionGap;
    recordsLine(painter, y, data, summary);
    return splitBlock(painter, y + lineHeight + sectionGap, figures);
}
