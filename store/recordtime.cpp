#include "recordtime.h"

#include <QRegularExpression>

namespace RecordTime {

static constexpr int century = 2000;

QDate date(const QString &stored, int latestYear)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{2})年([0-9]{2})月([0-9]{2})日$"));
    const QRegularExpressionMatch match = pattern.match(stored);
    if (!match.hasMatch())
        return {};
    const int year = century + match.captured(1).toInt();
    if (year > latestYear)
        return {};
    return QDate(year, match.captured(2).toInt(), match.captured(3).toInt());
}

QTime time(const QString &stored)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{2})时([0-9]{2})分$"));
    const QRegularExpressionMatch match = pattern.match(stored);
    if (!match.hasMatch())
        return {};
    return QTime(match.captured(1).toInt(), match.captured(2).toInt());
}

QDateTime moment(const QString &date, const QString &time, int latestYear)
{
    const QDate day = RecordTime::date(date, latestYear);
    const QTime clock = RecordTime::time(time);
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock, Qt::UTC);
}

bool isValid(const QString &date, const QString &time, int latestYear)
{
    return moment(date, time, latestYear).isValid();
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString momentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

QString clockText(const QString &stored)
{
    const QDateTime clock = QDateTime::fromString(QString::number(century / 100) + stored,
                                                  QStringLiteral("yyyy-MM-dd hh:mm"));
    return clock.isValid() ? momentText(clock) : stored;
}

} // namespace RecordTime
