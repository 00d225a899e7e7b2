#include "visittexts.h"

#include "changestext.h"
#include "downloadtimetext.h"
#include "storednumber.h"

namespace {

using StoredNumber::amountDecimals;
constexpr int percentDecimals = 0;
constexpr int perDayDecimals = 1;
// Each on a line of its own, so that the column stays narrow.
const QString none = QStringLiteral("—");

QString number(const std::optional<double> &value, int decimals, const QString &unit)
{
    // The unit brings its own leading space, so that the dash stands without one.
    return value ? StoredNumber::rounded(*value, decimals) + unit : none;
}

// "10.2 U" over "（55%）".
QString withShare(const std::optional<double> &amount, const std::optional<double> &percent)
{
    // The amount decides: a share is not shown without it, while an amount without a share stands
    // alone on one line.
    if (!amount)
        return none;
    QString text = number(amount, amountDecimals, QStringLiteral(" U"));
    if (percent)
        text += QStringLiteral("\n（%1%）").arg(StoredNumber::rounded(*percent, percentDecimals));
    return text;
}

QString timeText(const VisitRow &row)
{
    return downloadTimeText(row.logged, row.pumpTime);
}

QString changesText(const VisitRow &row)
{
    // Must come before the test for no changes: the oldest row was compared with nothing, and its
    // empty changes would claim that the settings stayed the same.
    if (row.oldest)
        return QStringLiteral("最早的下载，无可比较");
    if (row.changes.isEmpty())
        return QStringLiteral("无变化");
    return changeLines(row.changes).join(u'\n');
}

} // namespace

namespace VisitText {

QStringList columnTitles()
{
    return {QStringLiteral("下载时间（本机，及泵时间）"), QStringLiteral("日均总量"),   QStringLiteral("日均基础量"),
            QStringLiteral("日均大剂量"),         QStringLiteral("大剂量次数"), QStringLiteral("平均换管间隔"),
            QStringLiteral("设定基础总量"),       QStringLiteral("与上次下载相比变化的设置")};
}

QStringList cells(const VisitRow &row)
{
    return {timeText(row),
            number(row.meanTotal, amountDecimals, QStringLiteral(" U/天")),
            withShare(row.meanBasal, row.basalPercent),
            withShare(row.meanBolus, row.bolusPercent),
            number(row.bolusesPerDay, perDayDecimals, QStringLiteral(" 次/天")),
            number(row.meanSiteDays, perDayDecimals, QStringLiteral(" 天")),
            number(row.programmedBasal, amountDecimals, QStringLiteral(" U/天")),
            changesText(row)};
}

QStringList notes(const Visits &visits, const QString &unread)
{
    if (!unread.isEmpty())
        return {QStringLiteral("无法读取下载记录：%1").arg(unread)};
    QStringList lines;
    if (visits.rows.isEmpty())
        lines << QStringLiteral("没有保存的下载记录");
    else
        lines << QStringLiteral("日均值、大剂量次数和换管间隔取每次下载前 %1 天（不含下载当天）的记录。").arg(visitDays);
    if (visits.leftOut > 0)
        lines << QStringLiteral("%1 条下载记录的数据不完整或属于其他机身码，未列出。").arg(visits.leftOut);
    if (visits.reimports > 0)
        lines << QStringLiteral("%1 条是已列出的下载重新导入（泵时间相同），不另算一次就诊。").arg(visits.reimports);
    return lines;
}

} // namespace VisitText
