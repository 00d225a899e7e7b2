#include "sheetcell.h"

#include "recordtime.h"
#include "storednumber.h"

static const QString timeFormat = QStringLiteral("hh:mm");

QString SheetCell::shown() const
{
    switch (kind) {
    case Kind::Empty: return {};
    case Kind::Text:
    case Kind::Number: return text;
    case Kind::Date: return RecordTime::dateText(date);
    case Kind::Time: return time.toString(timeFormat);
    case Kind::Moment: return RecordTime::momentText(QDateTime(date, time));
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}

namespace SheetCells {

SheetCell text(const QString &stored)
{
    SheetCell cell;
    if (stored.isEmpty())
        return cell;
    cell.kind = SheetCell::Kind::Text;
    if (stored.size() <= maxTextLength) {
        cell.text = stored;
        return cell;
    }
    // Never between the two halves of a character outside the basic plane.
    qsizetype kept = maxTextLength - cutMark.size();
    // With the one-character mark, kept starts at 32766 and index 32765 is the last character
    // retained. If that is the first half of a pair it goes too, and the result has 32766
    // characters instead of 32767.
    if (stored.at(kept - 1).isHighSurrogate())
        --kept;
    cell.text = stored.left(kept) + cutMark;
    cell.cutFrom = int(stored.size());
    return cell;
}

SheetCell number(const QString &stored)
{
    const std::optional<double> value = StoredNumber::value(stored);
    if (!value)
        return text(stored);
    SheetCell cell;
    cell.kind = SheetCell::Kind::Number;
    cell.text = stored;
    cell.number = *value;
    const QString digits = stored.trimmed();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    cell.decimals = point < 0 ? 0 : int(digits.size() - point - 1);
    return cell;
}

SheetCell date(const QDate &date, const QString &stored)
{
    if (!date.isValid())
        return text(stored);
    SheetCell cell;
    cell.kind = SheetCell::Kind::Date;
    cell.date = date;
    return cell;
}

SheetCell time(const QTime &time, const QString &stored)
{
    if (!time.isValid())
        return text(stored);
    SheetCell cell;
    cell.kind = SheetCell::Kind::Time;
    cell.time = time;
    return cell;
}

SheetCell moment(const QDateTime &moment, const QString &stored)
{
    if (!moment.isValid())
        return text(stored);
    SheetCell cell;
    cell.kind = SheetCell::Kind::Moment;
    cell.date = moment.date();
    cell.time = moment.time();
    return cell;
}

} // namespace SheetCells
