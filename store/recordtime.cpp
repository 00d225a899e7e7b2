#include "recordtime.h"

#include <QList>

namespace RecordTime {

static constexpr int century = 2000;
static constexpr int decimalBase = 10;

// The number of two ASCII digits at position at, or -1. Parsed by hand: the tables format a
// record's texts for every shown cell, where a pattern match would cost more than the rest.
static int twoDigits(const QString &text, qsizetype at)
{
    const QChar tens = text.at(at);
    const QChar ones = text.at(at + 1);
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!digit(tens) || !digit(ones))
        return -1;
    return (tens.unicode() - '0') * decimalBase + (ones.unicode() - '0');
}

// "12年05月23日": digits at 0, 3 and 6, the marks between them.
static const QString dateMarks = QStringLiteral("年月日");
// "14时30分": digits at 0 and 3.
static const QString timeMarks = QStringLiteral("时分");
static constexpr qsizetype fieldWidth = 3; // two digits and a mark

// The two-digit fields of a text of the given marks, or an empty list when it is not one.
static QList<int> fields(const QString &text, const QString &marks)
{
    if (text.size() != marks.size() * fieldWidth)
        return {};
    QList<int> values;
    for (qsizetype field = 0; field < marks.size(); ++field) {
        const qsizetype at = field * fieldWidth;
        const int value = twoDigits(text, at);
        if (value < 0 || text.at(at + 2) != marks.at(field))
            return {};
        values << value;
    }
    return values;
}

QDate date(const QString &stored, int latestYear)
{
    const QList<int> parts = fields(stored, dateMarks);
    if (parts.isEmpty() || century + parts.at(0) > latestYear)
        return {};
    return QDate(century + parts.at(0), parts.at(1), parts.at(2));
}

QTime time(const QString &stored)
{
    const QList<int> parts = fields(stored, timeMarks);
    if (parts.isEmpty())
        return {};
    return QTime(parts.at(0), parts.at(1));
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

static const QString momentFormat = QStringLiteral("yyyy-MM-dd hh:mm");

QString momentText(const QDateTime &moment)
{
    return moment.toString(momentFormat);
}

QDateTime momentFromText(const QString &text)
{
    return QDateTime::fromString(text, momentFormat);
}

QString clockText(const QString &stored)
{
    const QDateTime clock = QDateTime::fromString(QString::number(century / 100) + stored,
                                                  QStringLiteral("yyyy-MM-dd hh:mm"));
    return clock.isValid() ? momentText(clock) : stored;
}

} // namespace RecordTime
