#pragma once

#include <QString>

#include <optional>

// Mean daily total ÷ the registered 体重, in "U/kg/天"; none without a total or without a
// weight that reads as a positive number.
std::optional<double> dosePerKilogram(const std::optional<double> &meanDailyTotal, const QString &storedWeight);
