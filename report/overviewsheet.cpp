#include "overviewsheet.h"

#include "bodymeasures.h"
#include "columnunits.h"
#include "insighttexts.h"
#include "pumpcolumns.h"
#include "pumptables.h"
#include "recordtime.h"
#include "storednumber.h"

namespace WorkbookSheets {

namespace {

// As the printed 概览 rounds them.
using StoredNumber::amountDecimals;
constexpr int percentDecimals = 0;
constexpr int doseDecimals = 2;
constexpr int dayDecimals = 1;

class Rows
{
public:
    explicit Rows(Sheet &sheet) : m_sheet(sheet) {}

    void text(const QString &label, const QString &value)
    {
        m_sheet.rows << QList<SheetCell>{SheetCells::text(label), SheetCell{}, SheetCells::text(value)};
    }
    void lines(const QString &label, const QStringList &lines)
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            text(i == 0 ? label : QString(), lines.at(i));
    }
    // A figure as a number rounded as printed; none leaves 数值 empty and says why.
    void number(const QString &label, const std::optional<double> &value, int decimals, const QString &note = {})
    {
        m_sheet.rows << QList<SheetCell>{SheetCells::text(label),
                                         value ? SheetCells::number(StoredNumber::rounded(*value, decimals)) : SheetCell{},
                                         SheetCells::text(value ? note : (note.isEmpty() ? QStringLiteral("—") : note))};
    }
    void count(const QString &label, int value, const QString &note = {}) { number(label, double(value), 0, note); }

private:
    Sheet &m_sheet;
};

QString labelled(const QString &name, const QString &unit)
{
    return QStringLiteral("%1（%2）").arg(name, unit);
}

void splitRows(Rows &rows, const BasalBolusSplit &split)
{
    rows.count(labelled(QStringLiteral("有日总量的天数"), QStringLiteral("天")), int(split.days.size()));
    rows.number(labelled(QStringLiteral("日均总量"), QStringLiteral("U")), split.meanTotal(), amountDecimals);
    rows.number(labelled(QStringLiteral("日均基础量"), QStringLiteral("U")), split.meanBasal(), amountDecimals);
    rows.number(labelled(QStringLiteral("日均基础量占日均总量"), QStringLiteral("%")), split.basalPercent(),
                percentDecimals);
    rows.number(labelled(QStringLiteral("日均大剂量"), QStringLiteral("U")), split.meanBolus(), amountDecimals);
    rows.number(labelled(QStringLiteral("日均大剂量占日均总量"), QStringLiteral("%")), split.bolusPercent(),
                percentDecimals);
    QString programmedNote;
    if (split.emptyBasalPeriods > 0)
        programmedNote = QStringLiteral("%1 个时段无数据").arg(split.emptyBasalPeriods);
    rows.number(labelled(QStringLiteral("设定基础量"), QStringLiteral("U/天")), split.programmedBasal, amountDecimals,
                programmedNote);
    rows.lines(QString(), InsightText::splitNotes(split));
}

void bolusRows(Rows &rows, const BolusTimes &times)
{
    rows.count(labelled(QStringLiteral("大剂量"), QStringLiteral("次")), times.boluses);
    for (int window = 0; window < mealWindows; ++window)
        rows.count(labelled(mealWindowText(MealWindow(window)), QStringLiteral("次")), times.perWindow.at(window));
    rows.count(labelled(QStringLiteral("无大剂量的天数"), QStringLiteral("天")), times.daysWithoutBolus,
               QStringLiteral("只计泵有记录的日子"));
    QStringList hours;
    for (int hour = 0; hour < hoursPerDay; ++hour)
        if (times.perHour.at(hour) > 0)
            hours << QStringLiteral("%1时 %2 次").arg(hour, 2, 10, QLatin1Char('0')).arg(times.perHour.at(hour));
    if (!hours.isEmpty())
        rows.text(QStringLiteral("按小时"), hours.join(QStringLiteral(" · ")));
}

void siteRows(Rows &rows, const SiteChanges &changes)
{
    rows.count(labelled(QStringLiteral("换管（装药排气）"), QStringLiteral("次")), int(changes.fills.size()));
    rows.number(labelled(QStringLiteral("换管间隔平均"), QStringLiteral("天")), changes.meanDays, dayDecimals);
    rows.number(labelled(QStringLiteral("换管间隔最长"), QStringLiteral("天")), changes.longestDays, dayDecimals);
    rows.count(labelled(QStringLiteral("超过 %1 天的间隔").arg(longestUsualSiteDays), QStringLiteral("次")),
               changes.tooLong);
}

QStringList alarmWeekLines(const AlarmWeeks &alarms, const DayRange &range)
{
    QStringList lines;
    for (qsizetype week = 0; week < alarms.weekStarts.size(); ++week) {
        QStringList counts;
        for (const AlarmSeries &series : alarms.series)
            if (series.perWeek.value(week) > 0)
                counts << QStringLiteral("%1 %2 次").arg(InsightText::alarmName(series.name)).arg(series.perWeek.at(week));
        if (!counts.isEmpty())
            // The week named by its days in the range, as the columns head it, on one line.
            lines << QStringLiteral("%1：%2").arg(InsightText::weekHeading(alarms.weekStarts.at(week), range, true).join(u' '),
                                                 counts.join(QStringLiteral(" · ")));
    }
    return lines.isEmpty() ? QStringList{QStringLiteral("无报警")} : lines;
}

} // namespace

Sheet overviewSheet(const PumpRecords &data, const InsightFigures &figures, const QStringList &cuts)
{
    Sheet sheet{overviewName, overviewHeadings, {}};
    Rows rows(sheet);
    const QString downloaded = PumpRecords::cell(data.registration, RegistrationColumn::DownloadTime);
    rows.text(PumpTables::bodyCodeColumn, data.bodyCode);
    rows.text(QStringLiteral("使用者"), PumpRecords::cell(data.registration, RegistrationColumn::UserName));
    sheet.rows << QList<SheetCell>{SheetCells::text(QStringLiteral("下载时间")),
                                   SheetCells::moment(RecordTime::momentFromText(downloaded), downloaded), SheetCell{}};
    rows.text(QStringLiteral("范围"), InsightText::range(figures.range));
    splitRows(rows, figures.split);
    const BodyMeasure::Kind weight = BodyMeasure::Kind::Weight;
    rows.number(labelled(QStringLiteral("体重"), ColumnUnits::weight),
                BodyMeasure::plausible(figures.storedWeight, weight), amountDecimals,
                figures.storedWeight.trimmed().isEmpty() ? QStringLiteral("未登记体重")
                : BodyMeasure::plausible(figures.storedWeight, weight)
                    ? QString()
                    : BodyMeasure::shown(figures.storedWeight, weight, ColumnUnits::weight));
    rows.number(labelled(QStringLiteral("每公斤体重日剂量"), QStringLiteral("U/kg/天")), figures.dosePerKilogram,
                doseDecimals, figures.dosePerKilogram ? QString() : InsightText::noDoseReason(figures.storedWeight));
    bolusRows(rows, figures.bolusTimes);
    siteRows(rows, figures.siteChanges);
    rows.lines(QStringLiteral("报警（每周）"), alarmWeekLines(figures.alarms, figures.range));
    rows.lines(QStringLiteral("记录覆盖"), InsightText::coverage(figures.coverage));
    rows.lines(QStringLiteral("截断的文本"), cuts.isEmpty() ? QStringList{QStringLiteral("无")} : cuts);
    return sheet;
}

} // namespace WorkbookSheets
