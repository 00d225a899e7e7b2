#include "recordtime.h"

#include <array>

namespace RecordTime {

static constexpr int century = RecordTime::firstRecordYear;
static constexpr int decimalBase = 10;

// The number of two ASCII digits at digits, or -1. Parsed by hand: the tables format a record's
// texts for every shown cell and every figure reads the moment of every record, where a pattern
// match would cost more than the rest.
static int twoDigits(const char16_t *digits)
{
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (!digit(digits[0]) || !digit(digits[1]))
        return -1;
    return (digits[0] - u'0') * decimalBase + (digits[1] - u'0');
}

// "12年05月23日": digits at 0, 3 and 6, the marks between them.
static constexpr std::array<char16_t, 3> dateMarks{u'年', u'月', u'日'};
// "14时30分": digits at 0 and 3.
static constexpr std::array<char16_t, 2> timeMarks{u'时', u'分'};
static constexpr qsizetype fieldWidth = 3; // two digits and a mark

// The two-digit fields of a text of the given marks into values; false when it is not one. Into
// a fixed array: a list per call cost more than the parsing.
template <size_t Fields>
static bool fields(const QString &text, const std::array<char16_t, Fields> &marks, std::array<int, Fields> &values)
{
    if (text.size() != qsizetype(Fields) * fieldWidth)
        return false;
    const auto *at = reinterpret_cast<const char16_t *>(text.constData());
    for (size_t field = 0; field < Fields; ++field, at += fieldWidth) {
        const int value = twoDigits(at);
        if (value < 0 || at[2] != marks[field])
            return false;
        values[field] = value;
    }
    return true;
}

QDate date(const QString &stored, const Latest &latest)
{
    std::array<int, 3> parts;
    if (!fields(stored, dateMarks, parts) || century + parts[0] > latest.year)
        return {};
    const QDate day(century + parts[0], parts[1], parts[2]);
    if (latest.moment.isValid() && day > latest.moment.date())
        return {};
    return day;
}

QTime time(const QString &stored)
{
    std::array<int, 2> parts;
    if (!fields(stored, timeMarks, parts))
        return {};
    return QTime(parts[0], parts[1]);
}

QDateTime moment(const QString &date, const QString &time, const Latest &latest)
{
    const QDate day = RecordTime::date(date, latest);
    const QTime clock = RecordTime::time(time);
    if (!day.isValid() || !clock.isValid())
        return {};
    const QDateTime at(day, clock, Qt::UTC);
    if (latest.moment.isValid() && at > QDateTime(latest.moment.date(), latest.moment.time(), Qt::UTC))
        return {};
    return at;
}

bool isValid(const QString &date, const QString &time, const Latest &latest)
{
    return moment(date, time, latest).isValid();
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
