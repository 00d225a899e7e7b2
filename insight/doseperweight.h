#pragma once

#include <QString>

#include <optional>

// Mean daily total ÷ the registered 体重, in "U/kg/天"; none without a total or without a
// weight the registration dialog would accept (1 to 300 kg).
std::optional<double> dosePerKilogram(const std::optional<double> &meanDailyTotal, const QString &storedWeight);
