/*
 * Formats the differences between two downloads as text. changesText puts a heading with both
 * times above the lines from changeLines, which can also be used alone.
 */
#include "changestext.h"

#include "columnunits.h"
#include "parametertext.h"

#include <QStringList>

namespace {
const QString timeFormat = QStringLiteral("yyyy-MM-dd hh:mm");
// The three texts are filled in by one arg call, so a percent sign inside a value is not taken for
// a placeholder.
const QString changeLine = QStringLiteral("%1：%2 → %3");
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
    // With fewer than two downloads the times and changes mean nothing, so they are not read.
    if (!last.twoDownloads)
        return QStringLiteral("机身码%1保存的下载少于两次，无法与上次下载比较。").arg(bodyCode);
    // The empty last element becomes a blank line between heading and changes when joined.
    QStringList lines{QStringLiteral("机身码：%1").arg(bodyCode),
                      QStringLiteral("上次下载：%1").arg(last.previousTime.toString(timeFormat)),
                      QStringLiteral("本次下载：%1").arg(last.currentTime.toString(timeFormat)), QString()};
    if (last.changes.isEmpty())
        lines << QStringLiteral("参数和24时段基础率都没有变化。");
    lines << changeLines(last.changes);
    return lines.join(QLatin1Char('\n'));
}
