/*
 * Reads the pump's clock text and words its difference from the workstation's clock. Both readings
 * are built as UTC although they are local wall-clock times, so that a daylight saving change
 * cannot shift the difference.
 */
#include "pumpclock.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int firstYearOfCentury = 2000;
constexpr qint64 minutesPerHour = 60;
constexpr qint64 minutesPerDay = 24 * minutesPerHour;

// "6 天 4 小时": the parts that are not zero.
QString spanText(qint64 minutes)
{
    QStringList parts;
    // 8880 minutes are 6 days with 240 minutes over, which makes 4 hours and no rest, hence "6 天 4
    // 小时". Zero minutes would give an empty text.
    if (const qint64 days = minutes / minutesPerDay)
        parts << QStringLiteral("%1 天").arg(days);
    if (const qint64 hours = minutes % minutesPerDay / minutesPerHour)
        parts << QStringLiteral("%1 小时").arg(hours);
    if (const qint64 rest = minutes % minutesPerHour)
        parts << QStringLiteral("%1 分钟").arg(rest);
    return parts.join(QLatin1Char(' '));
}

} // namespace

QDateTime pumpClockTime(const QString &systemTime)
{
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(systemTime);
    if (!match.hasMatch())
        return {};
    // The pattern guarantees two digits per field, so toInt cannot fail. It does not check ranges:
    // month 13 or hour 24 matches and is refused by isValid below.
    const auto field = [&match](int n) { return match.captured(n).toInt(); };
    const QDate date(firstYearOfCentury + field(1), field(2), field(3));
    const QTime time(field(4), field(5));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QString pumpClockWarning(const QString &systemTime, const QDateTime &now)
{
    const QDateTime pump = pumpClockTime(systemTime);
    if (!pump.isValid())
        return QStringLiteral("泵的系统时间（%1）不是有效的日期和时间，请校准泵的时间").arg(systemTime);
    // Both as wall-clock readings, to the minute the pump shows.
    const QDateTime workstation(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
    // Positive when the pump is behind. A pump at 10:00 against a workstation at 10:07 gives 7,
    // past the tolerance of 5, and is reported as slow; a difference of exactly 5 is not reported.
    const qint64 minutes = pump.secsTo(workstation) / 60;
    if (qAbs(minutes) <= pumpClockToleranceMinutes)
        return {};
    return QStringLiteral("泵时钟比电脑时钟%1 %2，请校准泵的时间")
        .arg(minutes > 0 ? QStringLiteral("慢") : QStringLiteral("快"), spanText(qAbs(minutes)));
}

bool pumpClockWasOff(const QString &note)
{
    // Recognised by its exact text. If clockNotCompared were reworded, notes saved with the old
    // wording would count as a clock that was off.
    return !note.isEmpty() && note != clockNotCompared;
}
