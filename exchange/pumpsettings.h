#pragma once

#include <QList>
#include <optional>

struct PumpRecords;

// The pump's settings as numbers, for the formats that carry a profile.
struct PumpSettings {
    QList<double> basalRates; // 24 hourly rates, U/h; empty without a basal row, 0 for an unreadable one
    int unreadableRates = 0;
    std::optional<double> carbRatio;   // CHO系数, g per U
    std::optional<double> sensitivity; // 胰岛素敏感系数, mmol/L per U
    std::optional<double> target;      // 目标血糖值, mmol/L
    std::optional<double> maxBolus;    // 餐前量限制值, U
    double basalSum() const;
};

PumpSettings pumpSettings(const PumpRecords &data);
