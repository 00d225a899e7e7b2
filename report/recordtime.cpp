/*
 * Reads stored date and time texts in two steps: a pattern fixes the digits and their places, then
 * Qt checks the calendar or clock value.
 */
#include "recordtime.h"

#include <QRegularExpression>
#include <QTime>

namespace RecordTime {

static constexpr int century = 2000;

QDate date(const QString &stored)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{2})年([0-9]{2})月([0-9]{2})日$"));
    const QRegularExpressionMatch match = pattern.match(stored);
    if (!match.hasMatch())
        return {};
    // The pattern lets "12年02月30日" through; QDate(2012, 2, 30) is then invalid.
    return QDate(century + match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

bool isTime(const QString &stored)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{2})时([0-9]{2})分$"));
    const QRegularExpressionMatch match = pattern.match(stored);
    // "24时00分" fits the pattern but fails here, as hours end at 23.
    return match.hasMatch() && QTime(match.captured(1).toInt(), match.captured(2).toInt()).isValid();
}

bool isValid(const QString &date, const QString &time)
{
    return RecordTime::date(date).isValid() && isTime(time);
}

} // namespace RecordTime
