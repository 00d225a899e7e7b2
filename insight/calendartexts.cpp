#include "calendartexts.h"

#include "sitechanges.h"
#include "storednumber.h"

using StoredNumber::amountDecimals;

namespace CalendarText {

// Monday first, matching the order of days in a CalendarWeek.
QStringList weekdayNames()
{
    return {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
            QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
}

QString dayLabel(const QDate &date)
{
    return date.toString(QStringLiteral("MM-dd"));
}

QStringList figureLines(const CalendarDay &day)
{
    // Such a day stays blank, so missing records do not read as zero boluses and alarms.
    if (!day.inRange || !day.hasRecords)
        return {};
    QStringList lines;
    // A dash keeps a missing total apart from a real 0.
    lines << (day.total ? QStringLiteral("总量 %1 U").arg(StoredNumber::rounded(*day.total, amountDecimals))
                        : QStringLiteral("总量 —"));
    lines << QStringLiteral("大剂量 %1 次").arg(day.boluses);
    lines << QStringLiteral("报警 %1 次").arg(day.alarms);
    if (day.siteChange)
        lines << QStringLiteral("● 换管");
    if (day.bolusOverTotal)
        lines << QStringLiteral("⚠ 大剂量超过总量");
    if (day.longSiteInterval)
        lines << QStringLiteral("⚠ 换管间隔超过 %1 天").arg(longestUsualSiteDays);
    return lines;
}

} // namespace CalendarText
