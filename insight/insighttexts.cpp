#include "insighttexts.h"

#include "bodymeasures.h"
#include "recordtime.h"
#include "storednumber.h"

#include <algorithm>

namespace {

using StoredNumber::amountDecimals;
constexpr int percentDecimals = 0;
constexpr int doseDecimals = 2;
constexpr int dayDecimals = 1;

QString days(double value)
{
    return StoredNumber::rounded(value, dayDecimals) + QStringLiteral(" 天");
}

QString dateOrDash(const QDate &date)
{
    return date.isValid() ? RecordTime::dateText(date) : QStringLiteral("—");
}

// At most this many dates are named in a line; the count before them says how many there are.
constexpr qsizetype namedDates = 5;

QString dateList(const QList<QDate> &dates)
{
    QStringList texts;
    for (const QDate &date : dates.first(std::min(dates.size(), namedDates)))
        texts << RecordTime::dateText(date);
    return texts.join(QStringLiteral("、")) + (dates.size() > namedDates ? QStringLiteral(" 等") : QString());
}

} // namespace

namespace InsightText {

QString units(double value)
{
    return StoredNumber::rounded(value, amountDecimals) + QStringLiteral(" U");
}

QString share(const std::optional<double> &percent)
{
    return percent ? StoredNumber::rounded(*percent, percentDecimals) + QStringLiteral("%") : QStringLiteral("—");
}

QString range(const DayRange &days)
{
    if (days.isEmpty())
        return QStringLiteral("无有效日期的记录");
    // The two dates go in together as %1 and %2; the next arg fills the lowest place left, %3.
    return QStringLiteral("%1 至 %2（%3 天）")
        .arg(RecordTime::dateText(days.first), RecordTime::dateText(days.last))
        .arg(days.days());
}

QStringList split(const BasalBolusSplit &split)
{
    QStringList lines;
    // The means below are read without a check, so this branch relies on the split having all of
    // them as soon as it has one day.
    if (split.days.isEmpty()) {
        lines << QStringLiteral("范围内无日输注总量记录");
    } else {
        lines << QStringLiteral("日均总量 %1（%2 天有日总量）").arg(units(*split.meanTotal())).arg(split.days.size());
        // A share such as "45%" brings its own percent sign. One arg call with four texts fills
        // the places in a single pass, so inserted text is not searched for places again.
        lines << QStringLiteral("日均基础量 %1（%2） · 日均大剂量 %3（%4）")
                     .arg(units(*split.meanBasal()), share(split.basalPercent()), units(*split.meanBolus()),
                          share(split.bolusPercent()));
    }
    // Stands outside the branch above because the programmed rates do not depend on daily totals:
    // a range without totals can still show this line.
    if (split.programmedBasal) {
        QString programmed = QStringLiteral("设定基础量 %1/天").arg(units(*split.programmedBasal));
        if (split.emptyBasalPeriods > 0)
            programmed += QStringLiteral("（%1 个时段无数据）").arg(split.emptyBasalPeriods);
        // The delivered mean is added for comparison and left out when there is none, so the
        // programmed figure can stand alone.
        if (const auto delivered = split.meanBasal())
            programmed += QStringLiteral(" · 实际日均基础量 %1").arg(units(*delivered));
        lines << programmed;
    }
    // The notes follow in both cases, so boluses left out for want of a total are reported even
    // when no day has one.
    return lines + splitNotes(split);
}

QStringList splitNotes(const BasalBolusSplit &split)
{
    QStringList lines;
    if (split.flaggedDays > 0)
        lines << QStringLiteral("⚠ %1 天大剂量之和超过日总量，其基础量无法计算：%2")
                     .arg(split.flaggedDays)
                     .arg(dateList(split.flaggedDates()));
    if (split.bolusesWithoutTotal > 0)
        lines << QStringLiteral("%1 次大剂量所在日期无日总量记录，未计入").arg(split.bolusesWithoutTotal);
    if (split.uncountableBoluses > 0)
        lines << QStringLiteral("%1 条大剂量无法计算").arg(split.uncountableBoluses);
    return lines;
}

QString dosePerKilogram(const std::optional<double> &dose, const QString &storedWeight)
{
    if (!dose)
        return QStringLiteral("每公斤体重日剂量：") + noDoseReason(storedWeight);
    return QStringLiteral("每公斤体重日剂量 %1 U/kg/天").arg(StoredNumber::rounded(*dose, doseDecimals));
}

QString noDoseReason(const QString &storedWeight)
{
    if (storedWeight.trimmed().isEmpty())
        return QStringLiteral("未登记体重");
    if (!BodyMeasure::plausible(storedWeight, BodyMeasure::Kind::Weight)) {
        const BodyMeasure::Bounds weight = BodyMeasure::bounds(BodyMeasure::Kind::Weight);
        return QStringLiteral("体重不在 %1–%2 千克内").arg(weight.lowest).arg(weight.highest);
    }
    return QStringLiteral("无日总量");
}

QStringList bolusTimes(const BolusTimes &times)
{
    // A window a line: a narrow column would otherwise break a line inside a window's name.
    QStringList lines{QStringLiteral("大剂量 %1 次").arg(times.boluses)};
    for (int window = 0; window < mealWindows; ++window)
        lines << QStringLiteral("%1：%2 次").arg(mealWindowText(MealWindow(window))).arg(times.perWindow.at(window));
    return lines << QStringLiteral("无大剂量的天数 %1").arg(times.daysWithoutBolus);
}

QStringList siteChanges(const SiteChanges &changes)
{
    QStringList lines{QStringLiteral("换管（装药排气）%1 次").arg(changes.fills.size())};
    // siteChanges sets longestDays whenever it sets meanDays, so this one check covers both. With
    // a single fill there is no interval, and the count is the only line.
    if (changes.meanDays) {
        lines << QStringLiteral("间隔平均 %1 · 最长 %2").arg(days(*changes.meanDays), days(*changes.longestDays));
        if (changes.tooLong > 0)
            lines << QStringLiteral("⚠ %1 次间隔超过 %2 天").arg(changes.tooLong).arg(longestUsualSiteDays);
    }
    return lines;
}

QStringList coverage(const DataCoverage &coverage)
{
    QStringList lines;
    for (const TableCoverage &table : coverage.tables) {
        QString line = QStringLiteral("%1：%2 条，%3 至 %4，%5 天有记录")
                           .arg(table.table)
                           .arg(table.records)
                           .arg(dateOrDash(table.first), dateOrDash(table.last))
                           .arg(table.daysWithRecords);
        // Rows without a valid date are already part of the record count above; this tells how
        // many of those they are.
        if (table.invalidDates > 0)
            line += QStringLiteral("，%1 条日期无效").arg(table.invalidDates);
        lines << line;
    }
    // When no table has a valid date the span is empty, and range gives its sentence for that
    // instead of dates.
    lines << QStringLiteral("泵内记录跨度：%1").arg(range(coverage.span));
    return lines;
}

QStringList weekHeading(const QDate &weekStart, const DayRange &range, bool withYear)
{
    const DayRange days = weekDaysIn(weekStart, range);
    if (days.isEmpty())
        return {};
    const auto date = [withYear](const QDate &day) {
        return withYear ? RecordTime::dateText(day) : day.toString(QStringLiteral("MM-dd"));
    };
    QStringList lines{date(days.first)};
    if (days.last != days.first)
        lines << QStringLiteral("至") + date(days.last);
    if (days.days() < daysPerWeek)
        lines << QStringLiteral("仅%1天").arg(days.days());
    return lines;
}

QString alarmName(const QString &stored)
{
    return stored.isEmpty() ? QStringLiteral("（无名称）") : stored;
}

} // namespace InsightText
