/*
 * Parses stored texts, ignoring blanks around them, and sums them at the precision they were
 * written with.
 */
#include "storednumber.h"

#include <algorithm>
#include <cmath>

namespace StoredNumber {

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
    // In "12.50" the point is at index 2, so 5 - 2 - 1 gives 2.
    return point < 0 ? 0 : int(text.size() - point - 1);
}

QString sum(const QStringList &stored)
{
    double total = 0;
    int places = 0;
    for (const QString &text : stored) {
        if (const auto number = value(text)) {
            total += *number;
            places = std::max(places, decimals(text));
        }
    }
    // Fixed decimals drop the binary residue: "0.1" and "0.25" give "0.35".
    return QString::number(total, 'f', places);
}

} // namespace StoredNumber
