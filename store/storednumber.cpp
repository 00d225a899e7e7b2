#include "storednumber.h"

#include <algorithm>
#include <cmath>

namespace StoredNumber {

// Digits kept before rounding: enough for any amount, few enough to drop the binary noise of a
// sum or a mean (40.024999999999998 reads as 40.025).
static constexpr int exactDecimals = 9;

std::optional<double> value(const QString &stored)
{
    bool ok = false;
    const double number = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

int decimals(const QString &stored)
{
    const QString text = stored.trimmed();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

Sum sum(const QStringList &stored)
{
    double total = 0;
    int places = 0;
    Sum result;
    for (const QString &text : stored) {
        if (const auto number = value(text)) {
            total += *number;
            places = std::max(places, decimals(text));
        } else {
            ++result.skipped;
        }
    }
    result.text = rounded(total, places);
    return result;
}

QString rounded(double value, int decimals)
{
    const bool negative = value < 0;
    QString digits = QString::number(std::fabs(value), 'f', exactDecimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const bool roundUp = digits.at(point + 1 + decimals) >= QLatin1Char('5');
    digits.truncate(decimals > 0 ? point + 1 + decimals : point);
    // Carries the rounding up through the kept digits, leftwards, past the point.
    for (qsizetype i = digits.size() - 1; roundUp && i >= 0; --i) {
        if (digits.at(i) == QLatin1Char('.'))
            continue;
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            if (i == 0)
                digits.prepend(QLatin1Char('1'));
            continue;
        }
        digits[i] = QChar(digits.at(i).unicode() + 1);
        break;
    }
    const bool zero = std::all_of(digits.cbegin(), digits.cend(),
                                  [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
    return negative && !zero ? QLatin1Char('-') + digits : digits;
}

} // namespace StoredNumber
