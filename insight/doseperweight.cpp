/*
 * Divides the mean daily total by the weight read from its stored text; zero is refused before it
 * can divide.
 */
#include "doseperweight.h"

#include "storednumber.h"

std::optional<double> dosePerKilogram(const std::optional<double> &meanDailyTotal, const QString &storedWeight)
{
    const auto kilograms = StoredNumber::value(storedWeight.trimmed());
    if (!meanDailyTotal || !kilograms || *kilograms <= 0)
        return std::nullopt;
    return *meanDailyTotal / *kilograms;
}
