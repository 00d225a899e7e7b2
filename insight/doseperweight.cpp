#include "doseperweight.h"

#include "bodymeasures.h"

std::optional<double> dosePerKilogram(const std::optional<double> &meanDailyTotal, const QString &storedWeight)
{
    const auto kilograms = BodyMeasure::plausible(storedWeight, BodyMeasure::Kind::Weight);
    if (!meanDailyTotal || !kilograms)
        return std::nullopt;
    return *meanDailyTotal / *kilograms;
}
