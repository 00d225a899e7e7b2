#include "pumpclock.h"

#include <QRegularExpression>

namespace {

constexpr int firstYearOfCentury = 2000;

// An invalid date when a field is not two decimal digits or names no real day or minute.
QDateTime pumpTime(const QString &systemTime)
{
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(systemTime);
    if (!match.hasMatch())
        return {};
    const auto field = [&match](int n) { return match.captured(n).toInt(); };
    const QDate date(firstYearOfCentury + field(1), field(2), field(3));
    const QTime time(field(4), field(5));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QString pumpClockWarning(const QString &systemTime, const QDateTime &now)
{
    const QDateTime pump = pumpTime(systemTime);
    if (!pump.isValid())
        return QStringLiteral("泵的系统时间（%1）不是有效的日期和时间，请校准泵的时间").arg(systemTime);
    // Both as wall-clock readings, to the minute the pump shows.
    const QDateTime workstation(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
    const qint64 minutes = qAbs(pump.secsTo(workstation)) / 60;
    if (minutes <= pumpClockToleranceMinutes)
        return {};
    return QStringLiteral("泵时钟与电脑时钟相差 %1 分钟，请校准泵的时间").arg(minutes);
}
