#include "exchangesummary.h"

#include "exchangerecords.h"
#include "recordtime.h"

QString ExchangeSummary::text() const
{
    QStringList lines{QStringLiteral("%1：已导出 %2 条记录。").arg(format).arg(exported)};
    if (!leftOut.isEmpty()) {
        lines << QStringLiteral("未导出：");
        for (const QString &line : leftOut)
            lines << QStringLiteral("· ") + line;
    }
    if (!notes.isEmpty()) {
        lines << QStringLiteral("说明：");
        for (const QString &line : notes)
            lines << QStringLiteral("· ") + line;
    }
    return lines.join(QLatin1Char('\n'));
}

ExchangeSummary commonSummary(const QString &format, const ExchangeRecords &records)
{
    ExchangeSummary summary;
    summary.format = format;
    const DayRange &range = records.figures.range;
    if (range.isEmpty())
        summary.notes << QStringLiteral("所选范围内没有日期有效的记录");
    else
        summary.notes << QStringLiteral("范围：%1 至 %2").arg(RecordTime::dateText(range.first), RecordTime::dateText(range.last));
    if (records.undated > 0)
        summary.leftOut << QStringLiteral("日期或时间无效的记录 %1 条（不为其编造时间）").arg(records.undated);
    if (records.uncountable > 0)
        summary.leftOut << QStringLiteral("数值无法读取的记录 %1 条").arg(records.uncountable);
    summary.leftOut << QStringLiteral("基础率的实际输注：泵不记录基础输注，只导出设定的24时段基础率，不编造基础输注段");
    const ExchangeClock &clock = records.clock;
    if (clock.zoneAssumed)
        summary.notes << QStringLiteral("下载时未记录时区，按本机当前时区 %1 计算时间").arg(clock.zoneId());
    else
        summary.notes << QStringLiteral("时区：%1（下载时记录）").arg(clock.zoneId());
    if (clock.offsetAssumed)
        summary.notes << QStringLiteral("泵时钟与电脑时钟之差未知，按泵时钟准确计算");
    else if (clock.clockOffsetSeconds != 0)
        summary.notes << QStringLiteral("泵时钟比电脑时钟%1 %2 分钟，时间已按电脑时钟校正")
                             .arg(clock.clockOffsetSeconds > 0 ? QStringLiteral("快") : QStringLiteral("慢"))
                             .arg(qAbs(clock.clockOffsetSeconds) / 60);
    return summary;
}
