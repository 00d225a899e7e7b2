#include "changestext.h"

#include "columnunits.h"
#include "downloadtimetext.h"
#include "parametertext.h"

#include <QStringList>

namespace {
const QString changeLine = QStringLiteral("%1：%2 → %3");

// "2027-01-02 15:30（泵时间 2026-12-27 09:00）"
QString oneLine(const QString &timeText)
{
    const QStringList parts = timeText.split(QLatin1Char('\n'));
    return QStringLiteral("%1（%2）").arg(parts.value(0), parts.value(1));
}
} // namespace

QStringList changeLines(const DownloadChanges &changes)
{
    QStringList lines;
    for (const ValueChange &change : changes.parameters)
        lines << changeLine.arg(change.name, shownParameterText(change.column, change.previous),
                                shownParameterText(change.column, change.current));
    // The period's name becomes part of the label: 时段4 is shown as 时段4基础率.
    for (const ValueChange &change : changes.basalPeriods)
        lines << changeLine.arg(QStringLiteral("%1基础率").arg(change.name),
                                ColumnUnits::withUnit(change.previous, ColumnUnits::basalRate),
                                ColumnUnits::withUnit(change.current, ColumnUnits::basalRate));
    return lines;
}

QString changesText(const QString &bodyCode, const LastChanges &last)
{
    if (!last.twoDownloads)
        return QStringLiteral("机身码%1保存的下载少于两次，无法与上次下载比较。").arg(bodyCode);
    QStringList lines{QStringLiteral("机身码：%1").arg(bodyCode),
                      QStringLiteral("上次下载：%1").arg(oneLine(downloadTimeText(last.previousTime, last.previousPumpTime))),
                      QStringLiteral("本次下载：%1").arg(oneLine(downloadTimeText(last.currentTime, last.currentPumpTime))),
                      QStringLiteral("（本机保存时间，括号中为下载时泵的时钟）"), QString()};
    if (last.changes.isEmpty())
        lines << QStringLiteral("参数和24时段基础率都没有变化。");
    lines << changeLines(last.changes);
    return lines.join(QLatin1Char('\n'));
}
